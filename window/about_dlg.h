// The About box: the program's name, version and command-line keys, and the
// country file in use.
#pragma once

#include <string>
#include <utility>

#include "platform/dialog.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace orvalen {

class CAboutDlg : public Dialog {
  public:
    explicit CAboutDlg(std::string countryFileLine = {})
        : Dialog(AboutBoxTemplate()), m_countryFileLine(std::move(countryFileLine)) {}

  protected:
    bool OnInitDialog() override {
        const bool result = Dialog::OnInitDialog();
        Host().SetText(IDC_ABOUT_COUNTRY_FILE, m_countryFileLine);
        return result;
    }

  private:
    std::string m_countryFileLine;
};

}  // namespace orvalen
