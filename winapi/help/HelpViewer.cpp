// The help viewer's window, made of Qt's widgets: buttons above, the keyword search on the
// left and the page on the right. One viewer per process, created on first need and
// deleted by CloseHelpViewer; nothing in static storage owns it.
#include "winapi/help/HelpViewer.h"

#include "winapi/help/HelpViewerInternal.h"
#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {
constexpr const char* PageStyle =
    "body { margin: 6px; } h1 { font-size: 15pt; margin-bottom: 6px; } h2 { font-size: 12pt; }"
    "code, kbd { font-family: monospace; } td { padding: 1px 8px 1px 0; }";

// The window keeps the loaded file, the name of the page shown and the names of the pages before
// it. Take replaces the file, and ShowPage is the one place that fills the browser, so buttons,
// links, matches and Back all end there. The search side runs from the text field through
// ListMatches into found_, from which OpenMatch picks a page.
class HelpViewerWindow : public QWidget {
public:
    HelpViewerWindow()
    {
        setWindowTitle("Tarnel Help");
        resize(760, 520);
        auto* buttons = new QHBoxLayout;
        contents_ = new QPushButton("&Contents", this);
        searchButton_ = new QPushButton("&Search", this);
        back_ = new QPushButton("&Back", this);
        for (QPushButton* b : {contents_, searchButton_, back_})
            buttons->addWidget(b);
        buttons->addStretch(1);

        auto* left = new QWidget(this);
        auto* leftLayout = new QVBoxLayout(left);
        leftLayout->setContentsMargins(0, 0, 0, 0);
        leftLayout->addWidget(new QLabel("&Type a keyword:", left));
        search_ = new QLineEdit(left);
        // The label was laid out before the field existed, so it is fetched back as item 0; it
        // must stay first in this layout. The buddy makes the label's mnemonic focus the field.
        static_cast<QLabel*>(leftLayout->itemAt(0)->widget())->setBuddy(search_);
        matches_ = new QListWidget(left);
        note_ = new QLabel(left);
        note_->setWordWrap(true);
        leftLayout->addWidget(search_);
        leftLayout->addWidget(matches_, 1);
        leftLayout->addWidget(note_);

        browser_ = new QTextBrowser(this);
        // Link targets are page names, not documents the browser could load. With this off it only
        // emits anchorClicked, and FollowLink looks the name up.
        browser_->setOpenLinks(false);
        // The default style sheet applies only to HTML set after it, so it has to precede the
        // first ShowPage.
        browser_->document()->setDefaultStyleSheet(PageStyle);
        auto* split = new QSplitter(this);
        split->addWidget(left);
        split->addWidget(browser_);
        // Extra width goes to the page; the search column keeps its size when the window grows.
        split->setStretchFactor(1, 1);
        split->setSizes({210, 550});

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(split, 1);

        connect(contents_, &QPushButton::clicked, this, [this] { ShowPage(ContentsName(), true); });
        connect(searchButton_, &QPushButton::clicked, this, [this] { FocusSearch(); });
        connect(back_, &QPushButton::clicked, this, [this] { GoBack(); });
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url.toString()); });
        connect(search_, &QLineEdit::textChanged, this, [this] { ListMatches(); });
        // Enter in the field opens the top match, whichever row is selected in the list.
        connect(search_, &QLineEdit::returnPressed, this, [this] { OpenMatch(0); });
        connect(matches_, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { OpenMatch(matches_->row(item)); });
    }

    void Take(const std::string& path, HelpFile help)
    {
        // Remembered names mean something only within their own file. Reading the same path again
        // keeps the history.
        if (path != path_)
            history_.clear();
        path_ = path;
        help_ = std::move(help);
        if (!help_.FindPage(page_))
            page_.clear();
        // found_ still holds entries of the former file, so the current search text is run again
        // on the new one.
        ListMatches();
    }

    // An unknown name changes nothing: page, title and history stay. Pass remember as false when
    // the move must not become a step for Back.
    void ShowPage(const std::string& name, bool remember)
    {
        const HelpPage* page = help_.FindPage(name);
        if (!page)
            return;
        // Going from "contents" to "intro" pushes "contents". Showing "intro" again pushes
        // nothing, so Back never leads to the page already shown.
        if (remember && !page_.empty() && page_ != name)
            history_.push_back(page_);
        page_ = name;
        browser_->setHtml(QString::fromUtf8(page->Body));
        setWindowTitle(QString::fromUtf8("Tarnel Help - " + page->Title));
        back_->setEnabled(!history_.empty());
    }

    void ShowSearch(const std::string& text)
    {
        if (page_.empty())
            ShowPage(ContentsName(), false);
        search_->setText(AnsiToQString(text.c_str()));
        FocusSearch();
        // setText emits textChanged only when the text differs, so the list is rebuilt here for an
        // unchanged text too.
        ListMatches();
    }

    void Present()
    {
        show();
        // The offscreen platform of the tests has no stacking and says so on every call.
        if (QGuiApplication::platformName() != "offscreen") {
            raise();
            activateWindow();
        }
    }

    // Names are matched exactly; a target that is no page of this file, such as a web address, is
    // ignored and gives false.
    bool FollowLink(const QString& target)
    {
        std::string name = target.toStdString();
        if (!help_.FindPage(name))
            return false;
        ShowPage(name, true);
        return true;
    }

    bool GoBack()
    {
        if (history_.empty())
            return false;
        // Copied before the pop destroys it. The page being left is not remembered, or Back would
        // swap between two pages: at c with history a, b it shows b and leaves a.
        std::string previous = history_.back();
        history_.pop_back();
        ShowPage(previous, false);
        return true;
    }

    bool Type(const std::string& text, bool enter)
    {
        // Focusing also selects the old text, so the first character typed replaces it.
        FocusSearch();
        for (char c : text) {
            QString s = QString(QChar(static_cast<unsigned char>(c)));
            // Qt numbers letter keys by their capitals: 'c' becomes Key_A + 2, which is Key_C.
            // Other printable ASCII characters have their own code as key.
            int key = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : static_cast<unsigned char>(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
            // sendEvent delivers at once, so the matches are already up to date when the next key
            // or Enter arrives.
            QApplication::sendEvent(search_, &press);
            QApplication::sendEvent(search_, &release);
        }
        if (enter) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(search_, &press);
        }
        return true;
    }

    HelpViewerState State() const
    {
        HelpViewerState s;
        s.Open = isVisible();
        s.File = path_;
        s.Page = page_;
        s.Title = windowTitle().toStdString();
        // focusWidget gives the child that last took the focus within this window, even while the
        // window itself is not active.
        s.SearchFocused = focusWidget() == search_;
        s.SearchText = QStringToAnsi(search_->text());
        for (int i = 0; i < matches_->count(); ++i)
            s.Matches.push_back(matches_->item(i)->text().toStdString());
        s.SearchNote = note_->text().toStdString();
        return s;
    }

    std::vector<std::string> Links() const
    {
        const HelpPage* page = help_.FindPage(page_);
        return page ? HelpPageLinks(*page) : std::vector<std::string>();
    }

private:
    // With no pages the name is empty, which ShowPage ignores because it finds no such page.
    std::string ContentsName() const
    {
        if (help_.FindPage(HelpContentsPage))
            return std::string(HelpContentsPage);
        return help_.Pages.empty() ? std::string() : help_.Pages.front().Name;
    }

    void FocusSearch()
    {
        search_->setFocus(Qt::OtherFocusReason);
        search_->selectAll();
    }

    // Fills found_ and the list in the same order, so a row number is also an index into found_.
    // OpenMatch relies on this; change both together.
    void ListMatches()
    {
        std::string text = QStringToAnsi(search_->text());
        found_ = help_.Search(text);
        matches_->clear();
        for (const HelpIndexEntry& entry : found_)
            matches_->addItem(QString::fromUtf8(entry.Keyword));
        if (!found_.empty())
            matches_->setCurrentRow(0);
        if (found_.empty())
            note_->setText(QString::fromUtf8("No topic matches \"" + text + "\". Try a shorter word."));
        else
            note_->setText("Enter or a double click opens the topic.");
    }

    void OpenMatch(int row)
    {
        // Enter with no matches asks for row 0 of an empty list, which this check turns into no
        // action.
        if (row >= 0 && row < static_cast<int>(found_.size()))
            ShowPage(found_[static_cast<std::size_t>(row)].Page, true);
    }

    // The widgets belong to the window through Qt's parent links and are deleted with it; these
    // pointers own nothing.
    QPushButton* contents_;
    QPushButton* searchButton_;
    QPushButton* back_;
    QLineEdit* search_;
    QListWidget* matches_;
    QLabel* note_;
    QTextBrowser* browser_;
    HelpFile help_;
    // page_ is empty until a page is shown, and again when a newly taken file lacks that page.
    std::string path_, page_;
    // Oldest first; Back takes from the end.
    std::vector<std::string> history_;
    std::vector<HelpIndexEntry> found_;
};

HelpViewerWindow* viewer = nullptr;  // deleted by CloseHelpViewer, never at static destruction

HelpViewerWindow& Viewer()
{
    // Must come first: Qt cannot construct a widget without its application object.
    EnsureQtApplication();
    if (!viewer)
        viewer = new HelpViewerWindow;
    return *viewer;
}
}  // namespace

void ShowHelpViewerPage(const std::string& path, HelpFile help, const std::string& page)
{
    HelpViewerWindow& v = Viewer();
    // The file goes in before the page is asked for, since ShowPage looks the name up in help_.
    v.Take(path, std::move(help));
    v.ShowPage(page, true);
    v.Present();
}

void ShowHelpViewerSearch(const std::string& path, HelpFile help, const std::string& text)
{
    HelpViewerWindow& v = Viewer();
    v.Take(path, std::move(help));
    v.Present();
    v.ShowSearch(text);
}

HelpViewerState GetHelpViewerState() { return viewer ? viewer->State() : HelpViewerState{}; }

bool ClickHelpLink(const std::string& target)
{
    if (!viewer || !viewer->isVisible())
        return false;
    // FollowLink would accept the name of any page in the file, so the target is first checked
    // against the links of the page shown.
    std::vector<std::string> links = viewer->Links();
    if (std::find(links.begin(), links.end(), target) == links.end())
        return false;
    return viewer->FollowLink(QString::fromStdString(target));
}

bool TypeInHelpSearch(const std::string& text, bool enter)
{
    return viewer && viewer->isVisible() && viewer->Type(text, enter);
}

bool HelpGoBack() { return viewer && viewer->isVisible() && viewer->GoBack(); }

bool SaveHelpViewerImage(const char* path, int width, int height)
{
    if (!viewer || !viewer->isVisible())
        return false;
    viewer->resize(width, height);
    // Applies the new size to the child widgets now instead of when the event loop next runs, so
    // the picture shows them in place. The window keeps this size afterwards.
    viewer->layout()->activate();
    return viewer->grab().save(QString::fromLocal8Bit(path), "PNG");
}

void CloseHelpViewer()
{
    if (!viewer)
        return;
    HelpViewerWindow* v = viewer;
    // Cleared before the window goes, so code that runs while it hides or is destroyed finds no
    // viewer. The next request creates a new one, without history.
    viewer = nullptr;
    v->hide();
    delete v;
}
