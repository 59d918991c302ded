/*
 * Builds the "Informazioni su Rotamet" dialog. Three static helpers turn the built-in licence
 * resource and the build macros into texts. The constructor lays those texts out with labels, a
 * read-only licence box and a row holding the user's pump file path beside a button that asks
 * PlatformServices to open its folder. The services object is captured by reference in the
 * button's handlers, so it must still exist whenever the button is clicked.
 */
#include "help/aboutbox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>
#include <utility>

#include "form/titles.h"
#include "platform/services.h"

namespace rotamet::help {

namespace {

// The text can be selected by mouse and keyboard so it can be copied, and it wraps so a long path
// does not widen the dialog.
QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    l->setWordWrap(true);
    return l;
}

}  // namespace

QString AboutBox::licenceText()
{
    QFile f(QStringLiteral(":/manuale/licenza.txt"));
    // A resource that cannot be opened yields an empty string, and the licence box then shows
    // nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // "Copyright: …" and "License: …" start a field; the licence's text is
    // the lines below its field, each begun by a blank, a lone " ." between
    // two paragraphs.
    QString copyright;
    // Each paragraph collects its words until a lone " ." line or the end of the file closes it.
    QStringList paragraphs;
    QString paragraph;
    bool inLicence = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Copyright:"))) {
            copyright = QStringLiteral("Copyright ") + line.mid(10).trimmed();
            inLicence = false;
        } else if (line.startsWith(QLatin1String("License:"))) {
            // Anything after "License:" on the same line is not kept; only the indented lines
            // below it are.
            inLicence = true;
        } else if (inLicence && line.startsWith(QLatin1Char(' '))) {
            const QString words = line.trimmed();
            if (words == QLatin1String(".")) {
                // std::exchange pushes the finished paragraph and empties it in one step; two " ."
                // lines in a row push an empty paragraph.
                paragraphs << std::exchange(paragraph, {});
            } else {
                // Words are joined by one space, so the lines " A" and " B" give "A B".
                paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + words;
            }
        } else {
            // Any other line, an empty one included, ends the licence field.
            inLicence = false;
        }
    }
    // The last paragraph has no closing " ." line, so it is added here.
    if (!paragraph.isEmpty())
        paragraphs << paragraph;
    return (QStringList{copyright} + paragraphs).join(QStringLiteral("\n\n"));
}

QString AboutBox::versionText()
{
    // Both macros must expand to string literals, because QStringLiteral is built at compile time.
    return QStringLiteral("Versione %1, compilazione %2")
        .arg(QStringLiteral(ROTAMET_VERSION), QStringLiteral(ROTAMET_BUILD_VERSION));
}

QString AboutBox::qtText()
{
    // qVersion() is the Qt library the program runs with and QT_VERSION_STR the one it was built
    // against; the two differ when a different Qt is loaded.
    return QStringLiteral("Qt %1 (compilato con Qt %2)")
        .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
}

AboutBox::AboutBox(PlatformServices &services, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInformazioni"));
    setWindowTitle(QString::fromUtf8(titles::kAbout));

    auto *title = label("lblTitolo", QStringLiteral("Rotamet"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto *what = label("lblDescrizione", QStringLiteral("Tempi di camma delle pompe common rail CP4"), this);
    auto *version = label("lblVersione", versionText(), this);
    auto *licence = label("lblLicenza", QStringLiteral("Licenza MIT:"), this);
    auto *licenceBox = new QPlainTextEdit(licenceText(), this);
    licenceBox->setObjectName(QStringLiteral("txtLicenza"));
    licenceBox->setAccessibleName(QStringLiteral("Testo della licenza"));
    licenceBox->setReadOnly(true);
    licenceBox->setTabChangesFocus(true);
    licenceBox->setMinimumHeight(120);
    auto *qt = label("lblQt", qtText(), this);

    // An empty path means there is no user pump file; the label then names only the built-in
    // pumps, and the button stays disabled.
    const QString path = services.pumpFilePath();
    auto *file = label("lblFilePompe",
                       path.isEmpty()
                           ? QStringLiteral("File delle pompe dell'utente: nessuno (solo le pompe incorporate).")
                           : QStringLiteral("File delle pompe dell'utente:\n%1").arg(QDir::toNativeSeparators(path)),
                       this);
    file->setAccessibleName(QStringLiteral("File delle pompe dell'utente"));
    auto *open = new QPushButton(QStringLiteral("Apri &cartella"), this);
    open->setObjectName(QStringLiteral("cmdApriCartella"));
    open->setAccessibleName(QStringLiteral("Apri la cartella del file delle pompe"));
    // The button does not become the default when it has the focus, so Enter keeps closing the
    // box.
    open->setAutoDefault(false);
    open->setEnabled(!path.isEmpty());
    connect(open, &QPushButton::clicked, this, [this, &services, path] {
        // Only the folder part of the path is offered. The callback gets the path actually offered
        // and whether any file manager opened it.
        services.openFolder(QFileInfo(path).absolutePath(), this, [this, &services](const QString &offered, bool opened) {
            // On failure, a warning box over this dialog gives the path with the native
            // separators, ready to be copied.
            if (!opened)
                services.messageBox(QStringLiteral("Nessun gestore dei file ha aperto la cartella:\n%1\n\n"
                                                   "Il percorso si può selezionare qui, copiare e incollare "
                                                   "nel gestore dei file.")
                                        .arg(QDir::toNativeSeparators(offered)),
                                    windowTitle(), BoxIcon::Warning, this);
        });
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("C&hiudi"));
    close->setObjectName(QStringLiteral("cmdChiudi"));
    // Close has the reject role, so both Close and Escape end the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(file, 1);
    // Aligned to the top, the button stays beside the first line of the two-line label.
    fileRow->addWidget(open, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(what);
    layout->addWidget(version);
    layout->addWidget(qt);
    layout->addLayout(fileRow);
    layout->addWidget(licence);
    layout->addWidget(licenceBox, 1);
    layout->addWidget(buttons);
    resize(560, 420);
    // With the focus on Close, Enter or Space closes the box at once instead of acting on the
    // licence text.
    close->setFocus();
}

}  // namespace rotamet::help
