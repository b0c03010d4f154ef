// The application object: one run of the main window with the real back ends.
#pragma once

#include <string>

namespace orvalen {

class CStationApp {
  public:
    // `programFile` names the settings store; `commandLine` is what followed
    // the program's name, tokens separated by blanks.
    CStationApp(std::string programFile, std::string commandLine);

    // Runs the main window until the user closes it, then saves.
    void InitInstance();

  private:
    std::string m_programFile;
    std::string m_commandLine;
};

// The command line as one text: the arguments joined by single blanks.
std::string JoinCommandLine(int argc, char** argv);

}  // namespace orvalen
