#pragma once
// A simulated office program (word processor, spreadsheet or presentation program) as its
// add-ins see it: it reads the add-in keys of its registry key, loads each add-in with
// LoadBehavior 3 from the class's InprocServer32, connects it with its application
// object, reads its ribbon XML and calls the ribbon callbacks of each button by name.
// Pressing a button runs the add-in's windows; the host answers each as a user would
// (windows the add-in shows modally are told apart by their class) and reports what they
// showed. Everything it sees goes to out, one "key: value" line each.
#include <ostream>
#include <string>

namespace officehost {

struct HostOptions {
    std::wstring program = L"word";
    // The active document's full Windows path; none when empty (no document).
    std::wstring document;
    bool unsaved = false;           // the document was never saved (its Path is empty)
    int presses = 0;                // presses of each shown button
    int uiLanguage = 2057;          // LanguageSettings.LanguageID of the interface
    std::wstring folderAnswer = L"OfficeShowUploadPath_button_upload";  // pressed in the folder window
    bool cancelUpload = false;      // press cancel in the progress window
    std::string pictures;           // a host folder for a PNG of each window shown; none when empty
    std::string work;               // a host folder for the host's scratch files
};

// 0 when the add-in loaded, connected and every press ran; 1 when no add-in loaded;
// 2 for another failure (said on err).
int runHost(const HostOptions& options, std::ostream& out, std::ostream& err);

// Registers (install true) or unregisters the in-process server at libraryPath through its
// DllInstall with commandLine, as a setup program does: 0 when it answered S_OK, else 2.
int installServer(const std::string& libraryPath, bool install, const std::wstring& commandLine, std::ostream& out,
                  std::ostream& err);

}  // namespace officehost
