// A hand-driven look at the real windows: the main window with sample values
// and its pictures, the About box and the configuration dialog from its two
// buttons. Not a test; run it on a display (or under Xvfb) and look.
//   qt_host_demo [--about | --config]
#include <QApplication>
#include <cstring>

#include "platform/qt/qt_dialog_system.h"
#include "resources/pictures.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

using namespace orvalen;

namespace {

class DemoStation : public Dialog {
  public:
    explicit DemoStation(DialogSystem& system)
        : Dialog(StationDialogTemplate()), m_system(system) {}

  protected:
    bool OnInitDialog() override {
        DialogHost& h = Host();
        h.SetWindowIcon(IDR_MAINFRAME);
        h.SetButtonPicture(1025, IDB_ABOUT);
        h.SetButtonPicture(1026, IDB_CONFIG);
        const struct {
            int id;
            const char* text;
        } texts[] = {{1000, "JN18EU"}, {1002, "48"},  {1003, "50"},  {1004, "37"},     {1005, "2"},
                     {1006, "22"},     {1007, "30"},  {1017, "135"}, {1008, "IO91WM"}, {1010, "51"},
                     {1011, "31"},     {1012, "52"},  {1013, "0"},   {1014, "9"},      {1015, "59"},
                     {1018, "148"},    {1024, "328"}, {1016, "193"}, {1009, "343,8"}};
        for (const auto& t : texts) {
            h.SetText(t.id, t.text);
        }
        for (int id : {1027, 1041, 1042, 1043}) {
            h.SetVisible(id, false);
        }
        for (int id : {1020, 1022}) {
            h.SetCurSel(id, 0);
        }
        h.SetCurSel(1021, 0);
        h.SetCurSel(1023, 1);
        h.SetTextLimit(1000, 6);
        h.SetTextLimit(1008, 6);
        return true;
    }
    bool OnNotify(int id, int code) override {
        if (code != BN_CLICKED) {
            return false;
        }
        if (id == 1025 || id == 1026) {
            Dialog box(id == 1025 ? AboutBoxTemplate() : ConfigDialogTemplate());
            box.DoModal(m_system, &Host());
            return true;
        }
        return false;
    }
    void OnPaint() override {
        // A stand-in for the compass: a plain card and the needle at 193 degrees.
        std::unique_ptr<Painter> p = Host().BeginDraw(1019);
        const PixelSize size = p->Size();
        p->Clear({255, 255, 255});
        p->SetPen({{0, 0, 0}, 10.0, PenCap::Round});
        p->DrawLine(size.cx / 2, size.cy / 2, size.cx * 41 / 100, size.cy * 86 / 100);
    }

  private:
    DialogSystem& m_system;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtDialogSystem system(&PictureResource);
    if (argc > 1 && std::strcmp(argv[1], "--about") == 0) {
        Dialog(AboutBoxTemplate()).DoModal(system);
    } else if (argc > 1 && std::strcmp(argv[1], "--config") == 0) {
        Dialog(ConfigDialogTemplate()).DoModal(system);
    } else {
        DemoStation(system).DoModal(system);
    }
    return 0;
}
