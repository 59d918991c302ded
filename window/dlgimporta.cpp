/*
 * Builds a preview of a pump import from an ImportPlan, and each part of the plan that isn't empty
 * gets its own section in one vertical layout: added pumps, conflicts, codes already present, and
 * refused lines. When the plan has no changes, a plain label takes their place and the import
 * button is disabled. Only the conflict list is kept in a member, because takeTheirs reads its
 * check boxes back and checkAll sets them. cmdImporta_Click emits importChosen and then accepts,
 * unless a receiver called refuse during the emit. refused_ carries that answer back and is
 * cleared again for the next click.
 */
#include "window/dlgimporta.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "form/pumptexts.h"
#include "form/titles.h"
#include "numtext/numtext.h"
#include "numtext/qtext.h"
#include "platform/services.h"

namespace rotamet {

namespace {

// pumptexts::figures composes the figures column text from the two shaft values, each turned into
// text by NumberText, and the pump's own text for the end of the lift.
QString figures(const catalogue::Pump &pump)
{
    return qs(pumptexts::figures(NumberText(pump.minAlbero), NumberText(pump.maxAlbero), pump.fineAlzataText()));
}

// The pumptexts constants are UTF-8 char strings, so every label and column title goes through
// here.
QString u8(const char *text) { return QString::fromUtf8(text); }

// These settings are shared by all lists: flat rows with no root decoration, one row selected at a
// time, and the last column stretching. Uniform row heights are on by default, and the refused
// list turns them off because its rows wrap.
QTreeWidget *newList(QWidget *parent, const char *name, const QString &spokenName, const QStringList &columns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(spokenName);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    return list;
}

// A title over a list, with the Alt key that leads to it.
QLabel *titleFor(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

DlgImporta::DlgImporta(PlatformServices &services, const QString &file, catalogue::ImportPlan plan, QWidget *parent)
    : QDialog(parent), services_(services), plan_(std::move(plan))
{
    setObjectName(QStringLiteral("dlgImporta"));
    setWindowTitle(QString::fromUtf8(titles::kImportPumps));
    auto *layout = new QVBoxLayout(this);

    // The text from pumptexts::fromFile, called with an empty argument, goes in front of a copy of
    // the file name. The label is selectable so the user can copy the path.
    auto *source = new QLabel(QString(file).prepend(qs(pumptexts::fromFile({}))), this);
    source->setObjectName(QStringLiteral("lblFile"));
    source->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(source);

    if (!plan_.added.empty()) {
        QTreeWidget *list = newList(this, "lstNuove", u8(pumptexts::kAddedName),
                                    {u8(pumptexts::kCodeColumn), u8(pumptexts::kFiguresColumn)});
        for (const catalogue::Pump &pump : plan_.added)
            new QTreeWidgetItem(list, {qs(pump.code), figures(pump)});
        // The section exists only when the list has rows, so row 0 exists and keyboard users start
        // on it.
        list->setCurrentItem(list->topLevelItem(0));
        // Only the code column is sized to its contents; the figures column is the last one and
        // stretches.
        list->resizeColumnToContents(0);
        layout->addWidget(titleFor(this, "lblNuove",
                                   qs(pumptexts::addedTitle(plan_.added.size())),
                                   list));
        layout->addWidget(list);
    }

    if (!plan_.conflicts.empty()) {
        // Stays nullptr when the plan has no conflicts. takeTheirs and checkAll test for that.
        lstConflitti
            = newList(this, "lstConflitti", u8(pumptexts::kConflictsName),
                      {u8(pumptexts::kCodeColumn), u8(pumptexts::kOwnColumn), u8(pumptexts::kTheirsColumn)});
        lstConflitti->setAccessibleDescription(
            u8(pumptexts::kConflictsHelp));
        for (const catalogue::Conflict &conflict : plan_.conflicts) {
            auto *item = new QTreeWidgetItem(lstConflitti,
                                             {qs(conflict.own.code), figures(conflict.own), figures(conflict.theirs)});
            // Every row starts unchecked, which means keep the user's pump. Row i stands for
            // plan_.conflicts[i] because rows are added in plan order and the list is never
            // sorted; takeTheirs depends on that.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        lstConflitti->setCurrentItem(lstConflitti->topLevelItem(0));
        // Columns 0 and 1 (code and own figures) are sized; the file's figures, the last column,
        // stretches.
        for (int c = 0; c < 2; ++c)
            lstConflitti->resizeColumnToContents(c);
        layout->addWidget(titleFor(this, "lblConflitti",
                                   qs(pumptexts::conflictsTitle(plan_.conflicts.size())),
                                   lstConflitti));
        layout->addWidget(lstConflitti);
        auto *all = new QHBoxLayout;
        auto *keep = new QPushButton(u8(pumptexts::kKeepAll), this);
        keep->setObjectName(QStringLiteral("cmdTieniMie"));
        keep->setAccessibleName(u8(pumptexts::kKeepAllName));
        // Without this, a focused push button in a dialog becomes the default, and Enter would
        // press it instead of cmdImporta.
        keep->setAutoDefault(false);
        // On pressed, not clicked: an Alt key "clicks" a button a tenth of a
        // second later, and Enter straight after it must import the choices
        // it made. Pressing either twice changes nothing.
        connect(keep, &QPushButton::pressed, this, &DlgImporta::cmdTieniMie_Click);
        auto *take = new QPushButton(u8(pumptexts::kTakeAll), this);
        take->setObjectName(QStringLiteral("cmdPrendiFile"));
        take->setAccessibleName(u8(pumptexts::kTakeAllName));
        take->setAutoDefault(false);
        connect(take, &QPushButton::pressed, this, &DlgImporta::cmdPrendiFile_Click);
        all->addWidget(keep);
        all->addWidget(take);
        all->addStretch();
        layout->addLayout(all);
    }

    if (!plan_.present.empty()) {
        // The count and the joined codes go to presentText separately. For example, codes A and B
        // give 2 and "A, B".
        QStringList codes;
        for (const std::string &code : plan_.present)
            codes << qs(code);
        auto *present = new QLabel(
            qs(pumptexts::presentText(std::size_t(codes.size()), ss(codes.join(QStringLiteral(", "))))),
            this);
        present->setObjectName(QStringLiteral("lblPresenti"));
        present->setWordWrap(true);
        layout->addWidget(present);
    }

    if (!plan_.refused.empty()) {
        QTreeWidget *list = newList(this, "lstRifiutate", u8(pumptexts::kRefusedName),
                                    {u8(pumptexts::kLineColumn), u8(pumptexts::kReasonColumn), u8(pumptexts::kTextColumn)});
        // Refused lines can be long, so rows wrap and their heights vary, which needs uniform
        // heights off.
        list->setWordWrap(true);
        list->setUniformRowHeights(false);
        for (const catalogue::RefusedLine &line : plan_.refused) {
            auto *item = new QTreeWidgetItem(list, {QString::number(line.number), qs(line.reason), qs(line.text)});
            // The reason column may cut its text, so the tooltip holds it whole.
            item->setToolTip(1, qs(line.reason));
        }
        list->setCurrentItem(list->topLevelItem(0));
        // The reason column has a fixed 380 pixels; the line text, the last column, stretches.
        list->setColumnWidth(1, 380);
        layout->addWidget(titleFor(
            this, "lblRifiutate",
            qs(pumptexts::refusedTitle(plan_.refused.size())),
            list));
        layout->addWidget(list);
        // The reason of the line chosen in full, wrapped: the column shows
        // its start.
        auto *reason = new QLabel(this);
        reason->setObjectName(QStringLiteral("lblMotivo"));
        reason->setWordWrap(true);
        reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The current item is null when the list has none current, and the label then empties.
        const auto showReason = [reason](QTreeWidgetItem *item) { reason->setText(item ? item->text(1) : QString()); };
        connect(list, &QTreeWidget::currentItemChanged, reason, showReason);
        // currentItemChanged fires only on later changes, so the first row's reason is shown now.
        showReason(list->currentItem());
        layout->addWidget(reason);
    }

    // Shown only when the plan has no changes; the import button below is then disabled too.
    if (!plan_.changes()) {
        auto *nothing = new QLabel(u8(pumptexts::kNothing), this);
        nothing->setObjectName(QStringLiteral("lblNiente"));
        layout->addWidget(nothing);
    }

    auto *buttons = new QDialogButtonBox(this);
    cmdImporta = buttons->addButton(u8(pumptexts::kImport), QDialogButtonBox::AcceptRole);
    cmdImporta->setObjectName(QStringLiteral("cmdImporta"));
    cmdImporta->setEnabled(plan_.changes());
    // Being the default only with changes means Enter on an empty plan doesn't aim at a disabled
    // button.
    cmdImporta->setDefault(plan_.changes());
    QPushButton *cancel = buttons->addButton(u8(pumptexts::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdAnnulla"));
    // The button is connected directly rather than through the box's accepted signal, so the
    // dialog closes only in cmdImporta_Click, after the receivers have had their say.
    connect(cmdImporta, &QPushButton::clicked, this, &DlgImporta::cmdImporta_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    setMinimumWidth(640);
    // The first list has the focus; with none, the first button.
    for (QWidget *w : findChildren<QTreeWidget *>()) {
        // Focus goes to the first list findChildren returns, and the loop stops there.
        w->setFocus();
        break;
    }
    // focusWidget is still null only when no list was given focus above. The import button takes
    // focus when there are changes, otherwise Annulla.
    if (!focusWidget())
        (plan_.changes() ? cmdImporta : cancel)->setFocus();
}

// Gives one entry per conflict, false by default. With three conflicts and only the second row
// checked, the result is {false, true, false}. With no conflict list the vector is empty, since
// the list exists whenever conflicts do.
std::vector<bool> DlgImporta::takeTheirs() const
{
    std::vector<bool> out(plan_.conflicts.size(), false);
    for (std::size_t i = 0; lstConflitti && i < out.size(); ++i)
        out[i] = lstConflitti->topLevelItem(int(i))->checkState(0) == Qt::Checked;
    return out;
}

void DlgImporta::checkAll(bool take)
{
    // Every row gets the same state, so pressing the same button again leaves the rows as they
    // are.
    for (int i = 0; lstConflitti && i < lstConflitti->topLevelItemCount(); ++i)
        lstConflitti->topLevelItem(i)->setCheckState(0, take ? Qt::Checked : Qt::Unchecked);
}

void DlgImporta::cmdTieniMie_Click() { checkAll(false); }
void DlgImporta::cmdPrendiFile_Click() { checkAll(true); }

void DlgImporta::cmdImporta_Click()
{
    // Guards calls made when there is nothing to import, such as a direct call while the button is
    // disabled.
    if (!plan_.changes())
        return;
    // Reset before the emit, so only a refuse call made during this emit keeps the dialog open.
    // std::exchange reads the flag and clears it in one step.
    refused_ = false;
    emit importChosen(takeTheirs());
    if (!std::exchange(refused_, false))
        accept();
}

void DlgImporta::refuse(const QString &message)
{
    refused_ = true;
    // The warning is parented to the dialog and uses its title. The dialog stays open and keeps
    // its check marks.
    services_.messageBox(message, windowTitle(), BoxIcon::Warning, this);
}

}  // namespace rotamet
