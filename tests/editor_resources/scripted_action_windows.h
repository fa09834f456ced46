#pragma once

// The windows of the graphic and audio actions, scripted: answers queued for the
// pop-up, the file dialogs and the questions; every message, menu,
// dialog, question and preview recorded; a clipboard picture held here;
// the outside editor a function of the test that rewrites the file.

#include "editor/resources/module/resource_action_windows.h"
#include "engine/base/types.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace tk::test {

class ScriptedActionWindows : public ResourceActionWindows {
public:
    struct Menu {
        ResourceMenuItems items;
        int32_t defaultItem = 0;
    };
    struct Dialog {
        bool save = false;
        QString filters;
        int32_t filterIndex = 0;
        QString title;
    };
    struct Message {
        MessageIcon icon = MessageIcon::None;
        QString title;
        QString text;
    };
    struct Question {
        QString title;
        QString text;
    };
    // A run of the outside editor: the program and file it was given and
    // the file's bytes when it started.
    struct EditorRun {
        QString program;
        QString file;
        Bytes bytes;
    };
    // A dialog's answer: the path ("" cancels) and the filter chosen.
    struct FileAnswer {
        QString path;
        int32_t filterIndex = 1;
    };

    std::deque<int32_t> menuAnswers;  // none left: the menu is dismissed
    std::deque<FileAnswer> fileAnswers;  // none left: the dialog is cancelled
    std::deque<bool> yesNoAnswers;  // none left: a failure of the test, answered No
    QImage clipboard;
    // Run on the edit file in place of the outside program; none leaves it as it is.
    std::function<void(const QString& file)> editor;

    std::vector<Menu> menus;
    std::vector<Dialog> dialogs;
    std::vector<Message> messages;
    std::vector<Question> questions;
    std::vector<QImage> previews;
    std::vector<Bytes> soundPreviews;
    std::vector<EditorRun> editorRuns;

    int32_t ShowResourceMenu(const ResourceMenuItems& items, int32_t defaultItem) override {
        menus.push_back({items, defaultItem});
        if (menuAnswers.empty()) return ResourceMenuDismissed;
        const int32_t answer = menuAnswers.front();
        menuAnswers.pop_front();
        return answer;
    }
    FileChoice ShowOpenDialog(const QString& filters, int32_t filterIndex, const QString& title) override {
        return Answer(false, filters, filterIndex, title);
    }
    FileChoice ShowSaveDialog(const QString& filters, int32_t filterIndex, const QString& title) override {
        return Answer(true, filters, filterIndex, title);
    }
    void ShowMessage(MessageIcon icon, const QString& title, const QString& text) override {
        messages.push_back({icon, title, text});
    }
    bool AskYesNo(const QString& title, const QString& text) override {
        questions.push_back({title, text});
        if (yesNoAnswers.empty()) {
            ADD_FAILURE() << "unexpected question " << title.toStdString() << ": " << text.toStdString();
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    void ShowPicturePreview(const QImage& picture) override { previews.push_back(picture); }
    void ShowSoundPreview(const Bytes& sound) override { soundPreviews.push_back(sound); }
    QImage ClipboardImage() override { return clipboard; }
    void SetClipboardImage(const QImage& picture) override { clipboard = picture; }
    void RunExternalEditor(const QString& program, const QString& file) override {
        EditorRun run{program, file, {}};
        QFile handed(file);
        if (handed.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = handed.readAll();
            run.bytes.assign(bytes.begin(), bytes.end());
        }
        editorRuns.push_back(std::move(run));
        if (editor) editor(file);
    }

private:
    FileChoice Answer(bool save, const QString& filters, int32_t filterIndex, const QString& title) {
        dialogs.push_back({save, filters, filterIndex, title});
        if (fileAnswers.empty()) return {};
        const FileAnswer answer = fileAnswers.front();
        fileAnswers.pop_front();
        // The pattern of the filter chosen, as the dialog reports it.
        const QStringList parts = filters.split(QLatin1Char('|'));
        const int32_t index = 2 * (answer.filterIndex < 1 ? 0 : answer.filterIndex - 1) + 1;
        return {answer.path, answer.filterIndex, index < parts.size() ? parts[index] : QString()};
    }
};

}  // namespace tk::test
