/*
 * A line edit whose input passes through insertBounded, which cuts it to the room left under the
 * typed-length limit. With a key rule set, typed keys and input-method commits go through the rule
 * first. Pastes from Shift+Insert, the context menu and the middle button go through pastedText
 * and insertBounded. holdsFocus_ keeps focusEntered and focusLeft to real moves of the focus.
 * keepFocusSelection_ spares, for one click, the selection made on focusEntered.
 */
#include "window/textbox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace rotamet {

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    // Dropped text would bypass the key rule and the limit.
    setAcceptDrops(false);
}

// Backspace, Enter and Escape are mapped before the text test below, which would reject their
// control characters.
int TextBox::characterCode(const QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Backspace)
        return 8;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if (key == Qt::Key_Escape)
        return 27;
    // Ctrl with Alt is judged by its text, like any other key.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        // Ctrl with a letter types a control character (Ctrl+V is 22).
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        return -1;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return -1;
    const char16_t c = text.at(0).unicode();
    // Tab ("\t") and DEL give -1 here, so the line edit handles them itself.
    if (c < 32 || c == 127)
        return -1;
    return c;
}

// The selection counts as free, since input replaces it: with a limit of 10, 8 units of text and 3
// selected, the room is 10 - (8 - 3) = 5. Lengths are in UTF-16 units.
int TextBox::room() const
{
    if (limit_ <= 0)
        return INT_MAX;
    return limit_ - (int(text().size()) - int(selectedText().size()));
}

void TextBox::insertBounded(QString input)
{
    const int left = room();
    if (left <= 0 && !input.isEmpty())
        return;
    // With room 2 and input "abc", "ab" is inserted.
    if (input.size() > left) {
        input.truncate(left);
        // Never split a surrogate pair.
        if (!input.isEmpty() && input.back().isHighSurrogate())
            input.chop(1);
    }
    insert(input);
}

QString TextBox::pastedText(const QString &clipboard)
{
    QString out;
    out.reserve(clipboard.size());
    for (qsizetype i = 0; i < clipboard.size(); ++i) {
        const QChar c = clipboard.at(i);
        // A well-formed pair is judged as one character, so an invisible format mark outside the
        // basic plane is dropped whole.
        if (c.isHighSurrogate() && i + 1 < clipboard.size() && clipboard.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, clipboard.at(i + 1));
            if (QChar::category(code) != QChar::Other_Format)
                out.append(c).append(clipboard.at(i + 1));
            ++i;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Surrogate:  // a half without its other half
            break;
        default: out.append(c);
        }
    }
    return out;
}

void TextBox::pasteBounded()
{
    if (isReadOnly())
        return;
    insertBounded(pastedText(QGuiApplication::clipboard()->text()));
}

void TextBox::setKeyRule(QObject *context, std::function<void(int &)> rule)
{
    keyRuleContext_ = context;
    keyRule_ = std::move(rule);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Without a rule, the line edit's own key handling takes the key.
    if (!hasKeyRule()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int first = characterCode(event);
    if (first < 0) {
        // Shift+Insert has no text, so it gives -1 and would otherwise reach the line edit's
        // paste, which ignores the limit.
        if (event->matches(QKeySequence::Paste)) {  // Shift+Insert
            pasteBounded();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted even when the rule discards the character, so the key does not go on to the parent.
    event->accept();
    // A key normally types one character; a dead key or compose sequence may
    // type several, and each goes through the rule. A Ctrl+letter key types
    // its control character alone.
    QList<int> codes{first};
    const QString text = event->text();
    // Only when the text starts with the same code are its further units added: a dead key
    // followed by a letter may give "^x", hence the codes 94 and 120.
    if (!text.isEmpty() && text.at(0).unicode() == first) {
        for (qsizetype i = 1; i < text.size(); ++i)
            codes.append(text.at(i).unicode());
    }
    for (int code : codes) {
        keyRule_(code);
        // 0 is dropped. 13 is not passed on either, so the line edit does not emit returnPressed
        // for it here.
        if (code == 0 || code == 13)
            continue;
        if (code == 8) {
            // Whatever key the rule turned into 8, a plain Backspace is given to the line edit,
            // which deletes the selection or the character before the caret.
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            QLineEdit::keyPressEvent(&backspace);
            continue;
        }
        // Other control codes and codes beyond one UTF-16 unit left by the rule insert nothing.
        if (code < 32 || code > 0xFFFF)
            continue;
        insertBounded(QString(QChar(char16_t(code))));
    }
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Only the committed text goes through the rule; the preedit text passes as it is.
    if (!hasKeyRule() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString taken;
    for (QChar ch : event->commitString()) {
        int code = ch.unicode();
        keyRule_(code);
        if (code >= 32 && code <= 0xFFFF)
            taken += QChar(char16_t(code));
    }
    const int left = room();
    // With room 3, a commit of "abcde" becomes "abc"; with no room, nothing is committed.
    if (taken.size() > left)
        taken.truncate(std::max(left, 0));
    // The preedit, attributes and replacement range are kept, so the composition ends as the input
    // method meant, with only the committed text changed.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(taken, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

namespace {
// The standard menu's paste action. Qt names its actions only in some
// versions, so the action is also known by its (translated) text.
bool isPasteAction(const QAction *action)
{
    if (action->objectName() == QLatin1String("edit-paste"))
        return true;
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    return !text.isEmpty() && text == QLineEdit::tr("&Paste");
}
}  // namespace

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (isPasteAction(action)) {
            // Every receiver is cut off, so the line edit's own paste, which ignores the limit,
            // does not run as well.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TextBox::pasteBounded);
        }
    }
    // The menu deletes itself when closed; popup() does not wait for it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    // Set by focusInEvent, so the press that gave the focus, and the drag after it (see
    // mouseMoveEvent), leave the selection alone. The release clears the flag, so the next click
    // behaves normally.
    if (keepFocusSelection_ && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    keepFocusSelection_ = false;
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    if (keepFocusSelection_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    keepFocusSelection_ = false;
    // Where the system has a selection clipboard (X11), the middle-button paste is done here so it
    // is bounded and filtered. Deselecting first makes the text go in at the caret rather than
    // over the selection. In a read-only field the click is taken and nothing is inserted.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            insertBounded(pastedText(QGuiApplication::clipboard()->text(QClipboard::Selection)));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

bool focusMovedWithinWindow(const QFocusEvent &event)
{
    // Both reasons leave the focus with the same control afterwards.
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Back from a box or a popup with holdsFocus_ still set, nothing is emitted. When the window's
    // activation brings the focus for the first time, holdsFocus_ is false and focusEntered is
    // emitted.
    if (!focusMovedWithinWindow(*event) && holdsFocus_)
        return;
    holdsFocus_ = true;
    emit focusEntered();
    // The press that gave the focus arrives next and would place the caret.
    keepFocusSelection_ = event->reason() == Qt::MouseFocusReason && hasSelectedText();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    keepFocusSelection_ = false;
    QLineEdit::focusOutEvent(event);
    // An activation change or a popup leaves holdsFocus_ set, so the matching focus-in emits no
    // second focusEntered.
    if (!focusMovedWithinWindow(*event))
        return;
    holdsFocus_ = false;
    emit focusLeft();
}

}  // namespace rotamet
