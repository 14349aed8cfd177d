/*
 * Shows modal message boxes and plays the beep. MessageBox packs its arguments into a request,
 * lets ModalState prepare the windows, offers the request to the hook and otherwise runs a
 * MessageBoxDialog. A click, a letter or Esc ends in the dialog's Finish, which stores the answer
 * that the modal loop's condition is waiting for. The functions for open boxes work on openBoxes,
 * the list of running dialogs, and act on its last entry when they need one box. MessageBoxButtons
 * decides which buttons exist and in what order, for the dialog as well as for the Esc and quit
 * answers.
 */
#include "winapi/user/MessageBox.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/QtApplication.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

namespace {
std::function<int(const MessageBoxRequest&)> boxHook;
std::function<void(UINT)> beepHook;

// The letter after '&' is also what keyPressEvent looks for, so OK and Cancel cannot be pressed by
// letter.
const char* ButtonText(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
    }
}

// The answer of Esc and of the close button: Cancel, or OK when it is the only button.
int EscapeAnswer(UINT style)
{
    int ids[3];
    int n = MessageBoxButtons(style, ids);
    for (int i = 0; i < n; ++i) {
        if (ids[i] == IDCANCEL)
            return IDCANCEL;
    }
    // Yes/No and Abort/Retry/Ignore have neither Cancel nor a single button; the 0 makes reject
    // ignore Esc and the close button.
    return n == 1 ? ids[0] : 0;
}

// Unlike EscapeAnswer this always finds a button, because the loop is already over and the caller
// needs an answer: Yes/No gives No, and a lone OK falls through to ids[0].
int QuitAnswer(UINT style)
{
    int ids[3];
    int n = MessageBoxButtons(style, ids);
    for (int wanted : {IDCANCEL, IDNO, IDABORT}) {
        for (int i = 0; i < n; ++i) {
            if (ids[i] == wanted)
                return wanted;
        }
    }
    return ids[0];
}

// Each of CR LF, LF CR, LF and CR is one line break.
QString BoxText(const char* text)
{
    std::string s;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            char other = *p == '\r' ? '\n' : '\r';
            // Only the opposite character is swallowed, so "\r\n" is one break but "\n\n" stays
            // two. Reading p[1] is within bounds, as it is at worst the final NUL.
            if (p[1] == other)
                ++p;
            s.push_back('\n');
        } else {
            s.push_back(*p);
        }
    }
    return AnsiToQString(s.c_str());
}

// SP_CustomBase stands for "no icon"; the dialog then leaves the icon label out.
QStyle::StandardPixmap IconOf(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION: return QStyle::SP_MessageBoxWarning;
    case MB_ICONASTERISK: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_CustomBase;
    }
}

// Lives on the stack of RunRealBox for as long as its loop runs. Labels and buttons are created
// without a parent and become children of the dialog through its layout, which then deletes them.
class MessageBoxDialog : public QDialog {
public:
    explicit MessageBoxDialog(const MessageBoxRequest& request) : request_(request), escape_(EscapeAnswer(request.Style))
    {
        setWindowTitle(AnsiToQString(request.Caption.c_str()));
        setModal(true);
        setWindowModality(Qt::ApplicationModal);
        auto* text = new QLabel(BoxText(request.Text.c_str()));
        text_ = text;
        // Without this QLabel guesses the format, and a text that looks like HTML would be shown
        // as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        auto* row = new QHBoxLayout;
        if (IconOf(request.Style) != QStyle::SP_CustomBase) {
            auto* icon = new QLabel;
            icon->setPixmap(style()->standardIcon(IconOf(request.Style)).pixmap(32, 32));
            icon->setAlignment(Qt::AlignTop);
            row->addWidget(icon);
        }
        row->addWidget(text, 1);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addLayout(MakeButtons());
    }

    // The default button takes the focus once the box is shown.
    void Show()
    {
        show();
        raise();
        activateWindow();
        // Never null here: MakeButtons always picks a default button.
        defaultButton_->setFocus();
    }

    int Result() const { return result_; }
    const MessageBoxRequest& Request() const { return request_; }
    QString ShownText() const { return text_->text(); }

    // Goes through the button's own click signal, so it takes the same path as a mouse click.
    bool Click(int id)
    {
        for (auto& [buttonId, button] : buttons_) {
            if (buttonId == id) {
                button->click();
                return true;
            }
        }
        return false;
    }

    // Qt calls this for Esc and for the close button. The base version is not called, so a box
    // without an escape answer stays open.
    void reject() override
    {
        if (escape_)
            Finish(escape_);
    }

protected:
    // A letter presses the button it underlines, as in Windows boxes, with or without Alt.
    void keyPressEvent(QKeyEvent* e) override
    {
        // Alt is let through, while letters with Ctrl go on to QDialog.
        if (!(e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
            for (auto& [id, button] : buttons_) {
                QString label = button->text();
                qsizetype amp = label.indexOf('&');
                // Qt's codes for A to Z equal the capital letters, so the 'R' of "&Retry" compares
                // equal to Key_R.
                if (amp >= 0 && amp + 1 < label.size() && label[amp + 1].toUpper().unicode() == e->key()) {
                    button->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(e);
    }

private:
    QHBoxLayout* MakeButtons()
    {
        auto* row = new QHBoxLayout;
        row->addStretch();
        int ids[3];
        int n = MessageBoxButtons(request_.Style, ids);
        // The default-button field counts in steps of 0x0100: MB_DEFBUTTON2 gives index 1.
        int defaultIndex = static_cast<int>((request_.Style & MB_DEFMASK) >> 8);
        for (int i = 0; i < n; ++i) {
            auto* button = new QPushButton(ButtonText(ids[i]));
            button->setAutoDefault(true);
            int id = ids[i];
            connect(button, &QPushButton::clicked, this, [this, id] { Finish(id); });
            row->addWidget(button);
            buttons_.push_back({id, button});
            // An index past the last button falls back to the first, as with MB_DEFBUTTON3 on a
            // box that has only OK.
            if (i == (defaultIndex < n ? defaultIndex : 0)) {
                button->setDefault(true);
                defaultButton_ = button;
            }
        }
        row->addStretch();
        return row;
    }

    void Finish(int id)
    {
        // The first answer stands; a second click before the loop has ended changes nothing.
        if (result_)
            return;
        result_ = id;
        hide();
        // Hiding the box does not end the loop; it has to wake up to test Result again.
        WakeMessageWait();
    }

    MessageBoxRequest request_;
    QLabel* text_ = nullptr;
    int escape_ = 0;
    // 0 means "not answered yet", which works because no button id is 0.
    int result_ = 0;
    std::vector<std::pair<int, QPushButton*>> buttons_;
    QPushButton* defaultButton_ = nullptr;
};

// Pointers to dialogs on the stack, innermost last. RunRealBox adds and removes them, so none
// outlives its dialog.
std::vector<MessageBoxDialog*> openBoxes;

// The owner is disabled and the capture released while the box is open; the focus, which
// disabling the owner takes away, goes back to its window when the box has closed.
class ModalState {
public:
    // The focus is read before the owner is disabled, since disabling takes it away.
    explicit ModalState(HWND owner) : focus_(GetFocus())
    {
        // An owner that was already disabled, for instance by an outer box, is not recorded and so
        // is not enabled when this box closes.
        if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
            owner_ = owner;
            EnableWindow(owner, FALSE);
        }
        // The capture may lie with another window than the owner, and a window may keep it
        // through WM_CANCELMODE; a held grab would make the buttons unreachable.
        if (HWND capture = GetCapture()) {
            SendMessage(capture, WM_CANCELMODE, 0, 0);
            ReleaseCapture();
        }
    }
    ~ModalState()
    {
        // The owner is enabled before the focus is restored, because the test below refuses a
        // disabled window. Handlers may have destroyed either window meanwhile, hence the IsWindow
        // checks.
        if (owner_ && IsWindow(owner_))
            EnableWindow(owner_, TRUE);
        // A focus that some window has gained in the meantime is left where it is.
        if (focus_ && !GetFocus() && IsWindow(focus_) && IsWindowEnabled(focus_))
            SetFocus(focus_);
    }
    ModalState(const ModalState&) = delete;
    ModalState& operator=(const ModalState&) = delete;

private:
    HWND focus_ = 0;
    HWND owner_ = 0;
};

int RunRealBox(const MessageBoxRequest& request)
{
    EnsureQtApplication();
    MessageBoxDialog dialog(request);
    openBoxes.push_back(&dialog);
    dialog.Show();
    bool ended = RunModalLoop([&dialog] { return dialog.Result() != 0; });
    std::erase(openBoxes, &dialog);
    // A loop that stopped without an answer was ended by WM_QUIT.
    return ended ? dialog.Result() : QuitAnswer(request.Style);
}

// Both halves are sent because a Qt button reacts to Space on its release.
void SendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
}

// Fills only as many entries as it returns. Unknown types get a single OK, so there is always at
// least one button.
int MessageBoxButtons(UINT style, int ids[3])
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: ids[0] = IDOK, ids[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: ids[0] = IDABORT, ids[1] = IDRETRY, ids[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: ids[0] = IDYES, ids[1] = IDNO, ids[2] = IDCANCEL; return 3;
    case MB_YESNO: ids[0] = IDYES, ids[1] = IDNO; return 2;
    case MB_RETRYCANCEL: ids[0] = IDRETRY, ids[1] = IDCANCEL; return 2;
    default: ids[0] = IDOK; return 1;
    }
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    MessageBoxRequest request{owner, text ? text : "", caption ? caption : "Error", style};
    // Must stay alive until the answer is known; its destructor then gives owner and focus back,
    // whether hook or dialog answered.
    ModalState modal(owner);
    if (boxHook) {
        if (int answer = boxHook(request))
            return answer;
    }
    return RunRealBox(request);
}

void MessageBeep(UINT type)
{
    if (beepHook)
        beepHook(type);
    // The hook does not replace the sound, and a beep does not create the Qt application.
    if (QtApplicationExists())
        QApplication::beep();
}

void SetMessageBoxHook(std::function<int(const MessageBoxRequest&)> hook) { boxHook = std::move(hook); }

void SetMessageBeepHook(std::function<void(UINT)> hook) { beepHook = std::move(hook); }

// Sets no result and leaves openBoxes as it is.
void HideOpenMessageBoxes()
{
    for (MessageBoxDialog* box : openBoxes)
        box->hide();
}

int OpenMessageBoxCount() { return static_cast<int>(openBoxes.size()); }

MessageBoxRequest OpenMessageBox() { return openBoxes.empty() ? MessageBoxRequest{} : openBoxes.back()->Request(); }

std::string OpenMessageBoxShownText()
{
    return openBoxes.empty() ? std::string() : QStringToAnsi(openBoxes.back()->ShownText());
}

bool PressKeyInMessageBox(WORD virtualKey)
{
    if (openBoxes.empty())
        return false;
    MessageBoxDialog* box = openBoxes.back();
    // Keys go to the focused button first; Qt passes what that ignores, such as letters, up to the
    // dialog.
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    switch (virtualKey) {
    case VK_RETURN: SendKey(target, Qt::Key_Return, "\r"); break;
    case VK_ESCAPE: SendKey(target, Qt::Key_Escape, QString(QChar(27))); break;
    case VK_SPACE: SendKey(target, Qt::Key_Space, " "); break;
    case VK_TAB: SendKey(target, Qt::Key_Tab, "\t"); break;
    default:
        if (virtualKey < 'A' || virtualKey > 'Z')
            return false;
        // The text is the lower-case letter, as typed without Shift: 'Y' is sent as Key_Y with
        // "y".
        SendKey(target, Qt::Key_A + (virtualKey - 'A'), QString(QChar(virtualKey + ('a' - 'A'))));
        break;
    }
    return true;
}

bool ClickMessageBoxButton(int id) { return !openBoxes.empty() && openBoxes.back()->Click(id); }
