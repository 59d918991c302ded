/*
 * Implements the recording services' out-of-line overrides: each box, question or dialog call
 * notes its arguments in the public fields a test reads afterwards, runs the test's hook where
 * there is one, and returns the answer the test set beforehand. Printing goes to a PageComposer on
 * the target it is given, and the two event calls pump Qt's own event loop.
 */
#include "support/recordingservices.h"

#include <QCoreApplication>

#include "print/pagecomposer.h"

namespace rotamet {

void RecordingServices::messageBox(const QString &text, const QString &title, BoxIcon icon, QWidget *owner)
{
    boxes.push_back({text, title, icon, owner});
    // The hook runs after the box is stored, so it sees the box as the last entry of boxes.
    if (onBox)
        onBox(boxes.back());
}

bool RecordingServices::questionBox(const QString &text, const QString &title, QWidget *owner)
{
    // questionBox takes no icon, so every question is stored with BoxIcon::Information.
    questions.push_back({text, title, BoxIcon::Information, owner});
    if (onBox)
        onBox(questions.back());
    return answer;
}

std::optional<PlatformServices::PrinterChoice> RecordingServices::choosePrinter()
{
    ++printDialogs;
    // The dialog is counted before the set error is thrown, so a dialog that fails still counts as
    // opened.
    if (printDialogError)
        throw *printDialogError;
    return printerChoice;
}

std::optional<QString> RecordingServices::choosePdfFile(const QString &suggested)
{
    saveDialogs.push_back(suggested);
    return pdfFile;
}

std::optional<QString> RecordingServices::chooseExportFile(const QString &folder, const QString &suggested)
{
    exportFolders.push_back(folder);
    exportDialogs.push_back(suggested);
    return exportFile;
}

std::optional<QString> RecordingServices::chooseImportFile(const QString &folder)
{
    importFolders.push_back(folder);
    ++importDialogs;
    return importFile;
}

std::unique_ptr<print::Printer> RecordingServices::printerOn(std::shared_ptr<print::PrintTarget> target)
{
    targets.push_back(target);
    // targets keeps the target the window asked for, while the PageComposer gets what retarget
    // returns for it.
    return std::make_unique<print::PageComposer>(retarget ? retarget(std::move(target)) : std::move(target));
}

void RecordingServices::processEvents()
{
    ++processEventsCalls;
    if (onProcessEvents)
        onProcessEvents();
    // User input is held back here, unlike in deliverHeldEvents, which delivers every pending
    // event.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RecordingServices::deliverHeldEvents() { QCoreApplication::processEvents(); }

}  // namespace rotamet
