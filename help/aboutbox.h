// "Informazioni su Rotamet": the program's name, its version and build, the
// MIT licence as text to read, the Qt version, and the full path of the
// user's pump file with a button that shows its folder in the system's file
// manager (PlatformServices::openFolder), or says that none opened it and
// gives the path to copy. The version record's product name is not shown:
// it names only the folder of the pump file (Qt's AppConfigLocation).
#pragma once

#include <QDialog>

namespace rotamet {

class PlatformServices;

namespace help {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(PlatformServices &services, QWidget *parent);

    // The texts shown, as one line each (for the tests and screen readers).
    static QString versionText();
    static QString qtText();
    // The copyright line and the licence's paragraphs, one line each, from
    // the package's copyright file built in (Debian's format).
    static QString licenceText();
};

}  // namespace help
}  // namespace rotamet
