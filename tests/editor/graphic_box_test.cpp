// A graphic box in a form, driven by the mouse as the designer drives it:
// the pop-up inserts a picture from a file, edits it in the outside
// program and exports it; the box shows what the Graphic holds.

#include "editor/resources/graphic_box.h"

#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/popup_menus.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/load/globals.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tk {
namespace {

// The form: one 64 x 64 box whose presses go to the graphic actions.
class GraphicForm : public QWidget {
public:
    explicit GraphicForm(ResourceActionWindows& windows) : windows_(windows) {
        box = new QLabel(this);
        box->setFixedSize(64, 64);
        box->installEventFilter(this);
        (new QVBoxLayout(this))->addWidget(box);
    }

    QLabel* box;
    Graphic graphic;
    int32_t changes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box || event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (GraphicBoxPressed(windows_, press->button(), graphic, 0, 0, 0)) {
            ++changes;
            ShowGraphic(box, graphic);
        }
        return true;
    }

private:
    ResourceActionWindows& windows_;
};

// A press of the button in the middle of the box, as the mouse gives it.
void Press(QWidget* box, Qt::MouseButton button) {
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
}

// Chooses the pop-up's item once the menu is open.
void ChooseOnPopup(int32_t index) {
    QTimer::singleShot(20, [index] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no pop-up appeared";
            return;
        }
        for (QAction* item : menu->actions())
            if (item->objectName() == QLatin1String("mnuResourceAction") &&
                item->property(ControlIndexProperty).toInt() == index) {
                menu->setActiveAction(item);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &press);
                return;
            }
        ADD_FAILURE() << "no item " << index;
        menu->close();
    });
}

// Answers the next file dialog with the file in the folder.
void AnswerFileDialog(const QString& folder, const QString& name) {
    test::OnModal<QFileDialog>([folder, name](QFileDialog* shown) {
        shown->setDirectory(folder);
        shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(shown)->accept();
    });
}

QImage Quadrants() {
    QImage picture(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, x < 16 ? (y < 16 ? 0xFF102030u : 0xFF405060u) : (y < 16 ? 0xFF708090u : 0xFFA0B0C0u));
    return picture;
}

QImage Stored(const Graphic& graphic) {
    return QImage::fromData(graphic.tgPicture.data(), int(graphic.tgPicture.size())).convertToFormat(
        QImage::Format_ARGB32);
}

class GraphicBox : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        Restore();
        ASSERT_TRUE(folder_.isValid());
        UserFolder = folder_.filePath(QStringLiteral("user"));
        ASSERT_TRUE(QDir().mkpath(UserFolder));
        main_ = std::make_unique<mdiMain>();
        main_->show();
        windows_ = std::make_unique<MainResourceWindows>(*main_);
        form_ = std::make_unique<GraphicForm>(*windows_);
        form_->show();
    }
    void TearDown() override {
        form_.reset();
        windows_.reset();
        main_.reset();
        qunsetenv("TK_TEST_EDITOR_MODE");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Restore();
        test::TemporaryHome::TearDown();
    }
    static void Restore() {
        EditorStateGlobals::Reset();
        EditorOptionGlobals::Reset();
        GraphicActionGlobals::Reset();
        PopupChoiceGlobals::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
    }
    void RightClick(int32_t item) {
        ChooseOnPopup(item);
        Press(form_->box, Qt::RightButton);
    }

    QTemporaryDir folder_;
    std::unique_ptr<mdiMain> main_;
    std::unique_ptr<MainResourceWindows> windows_;
    std::unique_ptr<GraphicForm> form_;
};

TEST_F(GraphicBox, InsertsEditsAndExportsAPicture) {
    const QImage picture = Quadrants();
    const QString source = folder_.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(picture.save(source));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sourceBytes = file.readAll();

    // Insert: the file's own bytes are stored and the box shows them.
    AnswerFileDialog(folder_.path(), QStringLiteral("source.png"));
    RightClick(resource_action::Replace);
    ASSERT_EQ(form_->changes, 1);
    EXPECT_EQ(form_->graphic.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(form_->graphic.tgPicture.data()),
                         qsizetype(form_->graphic.tgPicture.size())),
              sourceBytes);
    const QImage shown = form_->box->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(shown.pixel(8, 8), 0xFF102030u);
    EXPECT_EQ(shown.pixel(56, 56), 0xFFA0B0C0u);

    // Edit: the outside program inverts the picture; what it saved is stored
    // and no edit file is left in the user folder.
    GraphicEditorPath = QStringLiteral(TK_TEST_EXTERNAL_EDITOR);
    qputenv("TK_TEST_EDITOR_MODE", "invert");
    RightClick(resource_action::Edit);
    ASSERT_EQ(form_->changes, 2);
    QImage inverted = picture;
    inverted.invertPixels(QImage::InvertRgb);
    EXPECT_EQ(Stored(form_->graphic), inverted);
    EXPECT_EQ(form_->box->pixmap().toImage().pixel(8, 8), inverted.pixel(0, 0));
    EXPECT_TRUE(QDir(UserFolder).entryList(QDir::Files).isEmpty());

    // Export as PNG under a name without its extension: ".png" is added.
    test::OnModal<QFileDialog>([this](QFileDialog* shown) {
        shown->setDirectory(folder_.path());
        shown->selectNameFilter(shown->nameFilters()[1]);
        shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("exported"));
        static_cast<QDialog*>(shown)->accept();
    });
    RightClick(resource_action::Export);
    EXPECT_EQ(form_->changes, 2);
    const QImage exported(folder_.filePath(QStringLiteral("exported.png")));
    ASSERT_FALSE(exported.isNull());
    EXPECT_EQ(exported.convertToFormat(QImage::Format_ARGB32), inverted);
}

TEST_F(GraphicBox, TheLeftButtonPerformsTheDefaultAction) {
    // Replace as the default: the open dialog comes at once, no pop-up.
    GraphicAction = resource_action::Replace;
    ASSERT_TRUE(Quadrants().save(folder_.filePath(QStringLiteral("left.png"))));
    AnswerFileDialog(folder_.path(), QStringLiteral("left.png"));
    Press(form_->box, Qt::LeftButton);
    EXPECT_EQ(form_->changes, 1);
    EXPECT_EQ(Stored(form_->graphic), Quadrants());
}

}  // namespace
}  // namespace tk
