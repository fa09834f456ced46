// The main window's side of the resource actions: its pop-up, dialogs,
// messages, preview, clipboard and the external editor's wait.

#include "editor/resources/main_resource_windows.h"

#include "editor/project/editor_state.h"
#include "editor/resources/frm_external.h"
#include "editor/resources/frm_view_picture.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/popup_menus.h"
#include "editor/shell/translate_form.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/load/globals.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tk {
namespace {

// Runs the action on the pop-up menu once it is open.
void OnPopup(std::function<void(QMenu*)> action) {
    // The callers set this up first and then call ShowResourceMenu, which blocks while the menu is
    // open, so the timer has to fire inside that call. The action is captured by value because
    // OnPopup has returned by then. What the action itself captures by reference stays alive, as
    // the calling test is still waiting in ShowResourceMenu.
    QTimer::singleShot(20, [action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no pop-up appeared";
            return;
        }
        action(menu);
        // The action is expected to close the menu. If it did not, the failure is recorded and the
        // menu closed here, so that the blocked ShowResourceMenu returns and the test fails
        // instead of hanging.
        if (!menu->isVisible()) return;
        ADD_FAILURE() << "the pop-up stayed open";
        menu->close();
    });
}

// Chooses the item as the designer does, with the keyboard.
void Choose(QMenu* menu, QAction* item) {
    // Return acts on the menu's current item, so the item has to be made active before the key
    // arrives. The event is sent, not posted: it has been handled when Choose returns, and OnPopup
    // can check right away that the menu is gone.
    menu->setActiveAction(item);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
}

// Finds an item by its control index. The indexed items share one object name, so the name and the
// property are both needed. Cancel and the first separator carry other names and are not found
// this way. With no match it records a failure and returns null.
QAction* Item(QMenu* menu, int index) {
    for (QAction* item : menu->actions())
        if (item->objectName() == QLatin1String("mnuResourceAction") &&
            item->property(ControlIndexProperty).toInt() == index)
            return item;
    ADD_FAILURE() << "no item " << index;
    return nullptr;
}

// Each pixel a distinct colour.
QImage Distinct(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    // Pixel (2, 1) becomes red 120, green 90, blue 170. The channels stay within 255 up to 5 by 4
    // pixels (x = 4 gives red 220, y = 3 gives green 210); a larger picture would wrap around.
    // qRgb makes the pixels opaque, so a format without alpha loses nothing.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(20 + 50 * x, 30 + 60 * y, 200 - 10 * (x + y)));
    return picture;
}

// A dialog apart from the main window, as the active window.
using OtherWindow = QDialog;

class MainWindows : public test::TemporaryHome {
protected:
    // The globals are reset before the main window is built, so that it does not start from what
    // an earlier test left. The window is shown and activated because the owner of a dialog
    // depends on which window is active.
    void SetUp() override {
        test::TemporaryHome::SetUp();
        Restore();
        ASSERT_TRUE(folder_.isValid());
        main_ = std::make_unique<mdiMain>();
        main_->show();
        main_->activateWindow();
        windows_ = std::make_unique<MainResourceWindows>(*main_);
    }
    // Takes things down in the reverse order: windows_ was built on *main_ and goes first.
    // Clearing the mode keeps it from the external editor of a later test. Objects still waiting
    // for deleteLater are deleted before the globals are reset and the temporary home is given up.
    void TearDown() override {
        windows_.reset();
        main_.reset();
        qunsetenv("TK_TEST_EDITOR_MODE");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Restore();
        test::TemporaryHome::TearDown();
    }
    // These globals outlive a test, so they are reset on both sides of it: in SetUp against
    // leftovers, in TearDown so that nothing is passed on.
    static void Restore() {
        EditorStateGlobals::Reset();
        PopupChoiceGlobals::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
    }
    // Runs the step while the other window is the active modal one.
    void WhileOtherIsActive(OtherWindow& other, const std::function<void()>& step) {
        // The handler is registered before exec, which blocks until the dialog closes. The step
        // therefore runs inside the dialog's own event loop, and accept afterwards lets exec
        // return. A step may register a further OnModal for a window that it opens itself.
        test::OnModal<QDialog>([&](QDialog* shown) {
            EXPECT_EQ(shown, &other);
            step();
            shown->accept();
        });
        other.exec();
    }

    QTemporaryDir folder_;
    std::unique_ptr<mdiMain> main_;
    std::unique_ptr<MainResourceWindows> windows_;
};

TEST_F(MainWindows, TheResourceMenuIsBuiltAsTheOtherPopups) {
    QMenu* menu = main_->mnuResource;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuResource"));
    EXPECT_EQ(menu->title(), QStringLiteral("POPUP: Resource"));
    const QList<QAction*> actions = menu->actions();
    // Cancel, a separator and the eleven indexed items, 0 to 10.
    ASSERT_EQ(actions.size(), 13);
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("mnuResourceCancel"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(actions[1]->objectName(), QStringLiteral("mnuResourceLine1"));
    EXPECT_TRUE(actions[1]->isSeparator());
    const ResourceMenuItems defaults = DefaultResourceMenuItems();
    for (int i = 0; i < ResourceMenuItemCount; ++i) {
        // The two leading entries shift the position: index 5, a separator, is actions[7].
        QAction* item = actions[i + 2];
        EXPECT_EQ(item->objectName(), QStringLiteral("mnuResourceAction"));
        EXPECT_EQ(item->property(ControlIndexProperty).toInt(), i);
        EXPECT_EQ(item->isSeparator(), i == 5 || i == 9) << i;
        if (!item->isSeparator()) {
            EXPECT_EQ(item->text(), defaults[size_t(i)].caption) << i;
        }
    }
}

TEST_F(MainWindows, ThePopupShowsTheItemsAsAskedAndAnswersTheChoice) {
    ResourceMenuItems items = DefaultResourceMenuItems();
    items[0].caption = QStringLiteral("&Insert");
    for (int i : {3, 4, 6, 7, 10}) items[size_t(i)].enabled = false;
    items[2].visible = false;

    // Filled while the menu is open and compared after it has closed. The states are those that
    // the user would see, not what remains on the menu afterwards.
    struct Seen {
        QStringList captions;
        QList<bool> enabled, visible;
        QAction* defaultItem = nullptr;
    } seen;
    OnPopup([&](QMenu* menu) {
        EXPECT_EQ(menu, main_->mnuResource);
        for (int i = 0; i < ResourceMenuItemCount; ++i) {
            QAction* item = Item(menu, i);
            seen.captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
            seen.enabled << item->isEnabled();
            seen.visible << item->isVisible();
        }
        seen.defaultItem = menu->defaultAction();
        Choose(menu, Item(menu, 8));
    });
    // The answer is the control index of the chosen item, not its position in the menu: Paste is 8
    // but stands at position 10.
    EXPECT_EQ(windows_->ShowResourceMenu(items, 1), 8);
    EXPECT_EQ(seen.captions, (QStringList{"&Insert", "&Edit", "Edit (w/ &Alpha)", "Pre&view", "E&xport", "-", "C&ut",
                                          "&Copy", "&Paste", "-", "&Clear"}));
    // A hidden item (2) cannot be chosen either.
    EXPECT_EQ(seen.enabled,
              (QList<bool>{true, true, false, false, false, true, false, false, true, true, false}));
    EXPECT_EQ(seen.visible, (QList<bool>{true, true, false, true, true, true, true, true, true, true, true}));
    // The default item is drawn bold.
    EXPECT_EQ(seen.defaultItem, Item(main_->mnuResource, 1));

    // The next showing takes its own states and default.
    items = DefaultResourceMenuItems();
    QAction* secondDefault = nullptr;
    bool alphaVisible = false;
    // Item 2 was hidden and item 1 was the default in the showing before. Neither may carry over
    // to this one.
    OnPopup([&](QMenu* menu) {
        secondDefault = menu->defaultAction();
        alphaVisible = Item(menu, 2)->isVisible();
        Choose(menu, Item(menu, 0));
    });
    EXPECT_EQ(windows_->ShowResourceMenu(items, 3), 0);
    EXPECT_EQ(secondDefault, Item(main_->mnuResource, 3));
    EXPECT_TRUE(alphaVisible);
}

TEST_F(MainWindows, CancelOrADismissedPopupAnswersEleven) {
    // Cancel has no control index, so it answers the same as closing the menu without a choice:
    // 11, one past the last index 10. One check uses the constant and the other the number, which
    // pins the constant's value too.
    OnPopup([](QMenu* menu) { Choose(menu, menu->actions()[0]); });
    EXPECT_EQ(windows_->ShowResourceMenu(DefaultResourceMenuItems(), 1), ResourceMenuDismissed);
    OnPopup([](QMenu* menu) { menu->close(); });
    EXPECT_EQ(windows_->ShowResourceMenu(DefaultResourceMenuItems(), 1), 11);
}

TEST_F(MainWindows, DialogsBelongToTheMainWindowUnlessAnotherWindowIsActive) {
    EXPECT_EQ(windows_->ActiveOwner(), main_.get());
    // A control inside the main window counts as the main window.
    auto* inside = new QWidget(main_.get());
    EXPECT_TRUE(main_->isAncestorOf(inside));

    // The save dialog over the main window, ending on the filter chosen.
    const QString filters = QStringLiteral("Windows Bitmap (*.bmp)|*.bmp|Portable Network Graphic (*.png)|*.png");
    QWidget* owner = nullptr;
    QString title;
    test::OnModal<QFileDialog>([&](QFileDialog* shown) {
        owner = shown->parentWidget();
        title = shown->windowTitle();
        shown->setDirectory(folder_.path());
        shown->selectNameFilter(shown->nameFilters()[1]);
        // Qt gives this object name to the name field of its own file dialog, so the lookup relies
        // on that dialog being used and not the platform's.
        shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("picture.png"));
        // QFileDialog declares accept as protected, while it is public in QDialog. The call is
        // virtual and still runs the file dialog's own handling.
        static_cast<QDialog*>(shown)->accept();
    });
    const FileChoice saved = windows_->ShowSaveDialog(filters, 1, QStringLiteral("Export Graphic"));
    EXPECT_EQ(owner, main_.get());
    EXPECT_EQ(title, QStringLiteral("Export Graphic"));
    EXPECT_EQ(saved.path, folder_.filePath(QStringLiteral("picture.png")));
    // The filter index counts from 1: the dialog's nameFilters()[1], the PNG entry, comes back as
    // 2, with its pattern alone in filter.
    EXPECT_EQ(saved.filterIndex, 2);
    EXPECT_EQ(saved.filter, QStringLiteral("*.png"));

    // The open dialog from inside another window belongs to that window.
    OtherWindow other;
    FileChoice opened;
    // A marker that differs from the expected empty path, so the check below fails if the open
    // dialog's result was not assigned.
    opened.path = QStringLiteral("<unset>");
    WhileOtherIsActive(other, [&] {
        EXPECT_EQ(windows_->ActiveOwner(), &other);
        test::OnModal<QFileDialog>([&](QFileDialog* shown) {
            owner = shown->parentWidget();
            shown->reject();
        });
        opened = windows_->ShowOpenDialog(filters, 0, QStringLiteral("Replace Graphic"));
    });
    EXPECT_EQ(owner, &other);
    EXPECT_EQ(opened.path, QString());
}

TEST_F(MainWindows, MessagesAndQuestionsAreAnswered) {
    QString seen;
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        seen = box->windowTitle() + QLatin1Char('|') + box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->parentWidget(), main_.get());
        box->button(QMessageBox::Ok)->click();
    });
    // The tags in the text show that it is displayed literally: as rich text the box would swallow
    // them and print bold words.
    windows_->ShowMessage(MessageIcon::Information, QStringLiteral("Access Error"),
                          QStringLiteral("<b>Could not</b> preview data."));
    EXPECT_EQ(seen, QStringLiteral("Access Error|<b>Could not</b> preview data."));

    // Both answers are tried, as a function that returned a constant would pass with one of them.
    // Yes has to give true and No false.
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        QMessageBox::StandardButtons offered;
        test::OnModal<QMessageBox>([&, button](QMessageBox* box) {
            offered = box->standardButtons();
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Clear Image"));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->button(button)->click();
        });
        EXPECT_EQ(windows_->AskYesNo(QStringLiteral("Clear Image"),
                                     QStringLiteral("Are you sure you want to clear this image?")),
                  button == QMessageBox::Yes);
        EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No);
    }
}

TEST_F(MainWindows, ThePreviewIsModalOverTheMainWindow) {
    const QImage picture = Distinct(3, 2);
    QImage shown;
    QWidget* owner = nullptr;
    test::OnModal<frmViewPicture>([&](frmViewPicture* view) {
        shown = view->Picture();
        owner = view->parentWidget();
        view->close();
    });
    OtherWindow other;
    // Owned by the main window even from inside another window.
    WhileOtherIsActive(other, [&] { windows_->ShowPicturePreview(picture); });
    EXPECT_EQ(shown, picture);
    EXPECT_EQ(owner, main_.get());
}

TEST_F(MainWindows, TheClipboardTakesAndGivesAPicture) {
    const QImage picture = Distinct(4, 3);
    windows_->SetClipboardImage(picture);
    // QImage's comparison also takes the format into account, and the clipboard may hand the
    // picture back in another one. It is converted to the format of Distinct first.
    EXPECT_EQ(windows_->ClipboardImage().convertToFormat(QImage::Format_ARGB32), picture);
    // Text replaces the picture on the clipboard, and a clipboard without a picture has to give a
    // null image.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_TRUE(windows_->ClipboardImage().isNull());
}

TEST_F(MainWindows, TheExternalEditorRewritesTheFileWhileTheWindowIsDisabled) {
    const QString file = folder_.filePath(QStringLiteral("edit.png"));
    const QImage picture = Distinct(3, 3);
    ASSERT_TRUE(picture.save(file));
    // The external program inherits the environment, which is how the test tells it what to do
    // with the file.
    qputenv("TK_TEST_EDITOR_MODE", "invert");
    windows_->RunExternalEditor(QStringLiteral(TK_TEST_EXTERNAL_EDITOR), file);
    QImage inverted = picture;
    // InvertRgb leaves alpha alone: the first pixel goes from (20, 30, 200) to (235, 225, 55),
    // still opaque.
    inverted.invertPixels(QImage::InvertRgb);
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), inverted);
    EXPECT_TRUE(main_->isEnabled());

    // The program is handed the file as it lies, and what it leaves stays.
    const QString record = folder_.filePath(QStringLiteral("seen.png"));
    qputenv("TK_TEST_EDITOR_MODE", "record");
    qputenv("TK_TEST_EDITOR_RECORD", record.toLocal8Bit());
    windows_->RunExternalEditor(QStringLiteral(TK_TEST_EXTERNAL_EDITOR), file);
    // TearDown clears the mode but not this variable, so it is removed here.
    qunsetenv("TK_TEST_EDITOR_RECORD");
    EXPECT_EQ(QImage(record).convertToFormat(QImage::Format_ARGB32), inverted);
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), inverted);

    // Probed from inside: the main window is disabled, the wait window is not.
    qputenv("TK_TEST_EDITOR_MODE", "hang");
    // Both start as the opposite of what is expected, so the checks also fail if the wait window
    // did not appear and the probe did not run.
    bool mainEnabled = true;
    bool closeEnabled = false;
    test::OnModal<frmExternal>([&](frmExternal* wait) {
        mainEnabled = main_->isEnabled();
        closeEnabled = wait->cmdClose->isEnabled();
        // In this mode the wait is ended by the click on the button, which lets RunExternalEditor
        // return.
        wait->cmdClose->click();
    });
    windows_->RunExternalEditor(QStringLiteral(TK_TEST_EXTERNAL_EDITOR), file);
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(closeEnabled);
    EXPECT_TRUE(main_->isEnabled());
}

TEST_F(MainWindows, TheActiveOtherWindowIsTheOneDisabled) {
    const QString file = folder_.filePath(QStringLiteral("edit.png"));
    ASSERT_TRUE(Distinct(2, 2).save(file));
    qputenv("TK_TEST_EDITOR_MODE", "hang");
    OtherWindow other;
    // Again the opposite of the expected values. Here the other window is to be disabled during
    // the wait, and the main window left as it is.
    bool otherEnabled = true;
    bool mainEnabled = false;
    WhileOtherIsActive(other, [&] {
        test::OnModal<frmExternal>([&](frmExternal* wait) {
            otherEnabled = other.isEnabled();
            mainEnabled = main_->isEnabled();
            wait->cmdClose->click();
        });
        windows_->RunExternalEditor(QStringLiteral(TK_TEST_EXTERNAL_EDITOR), file);
        // Checked inside the step, while the other window is still open: it has to be usable again
        // as soon as the call returns.
        EXPECT_TRUE(other.isEnabled());
    });
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(mainEnabled);
}

TEST_F(MainWindows, WhatCannotStartReturnsAtOnceWithoutAMessage) {
    // Counts the modal windows that appear during the test. Zero at the end means that neither a
    // message nor a wait window was shown.
    test::ModalGuard guard;
    QElapsedTimer clock;
    clock.start();
    windows_->RunExternalEditor(folder_.filePath(QStringLiteral("no such editor")),
                                folder_.filePath(QStringLiteral("edit.png")));
    // No program and a file the desktop cannot open: no wait either.
    windows_->RunExternalEditor(QString(), folder_.filePath(QStringLiteral("missing.png")));
    // A generous bound for both calls together, in milliseconds: it tells returning at once from
    // waiting for a program, without depending on the speed of the machine.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_TRUE(main_->isEnabled());
}

}  // namespace
}  // namespace tk
