// The end of the desktop session: SIGTERM and SIGHUP (what a desktop sends at
// logout, or a terminal that closes) and the session manager's request end
// the program as Escape does, settings saved, exit status 0.
#pragma once

class QSocketNotifier;

namespace orvalen {

class SessionEnd {
  public:
    // Catches the signals at once; what arrives before Watch is kept.
    SessionEnd();
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Once the QApplication exists: a caught signal or the session manager's
    // request closes every dialog (EndAllDialogs).
    void Watch();

  private:
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace orvalen
