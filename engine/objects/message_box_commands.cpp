// The MsgBox commands: a script's message in box 0, with its choices, its
// input line and a character's portrait, a wait until the player has read it,
// and the message-box settings scripts keep for themselves.

#include "engine/base/error.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/script_state.h"
#include "engine/objects/session_commands.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/global_commands.h"
#include "engine/script/value_ops.h"
#include "engine/session/menu_state.h"
#include "engine/session/message_box_text.h"
#include "engine/session/speech.h"
#include "engine/world/frame_update.h"
#include "engine/world/play_operations.h"

#include <utility>
#include <vector>

namespace tk {

namespace {

BuiltInMessageBox& ScriptBox() { return MessageBoxes[0]; }
// Show3 and the setting commands write here, while Show and Show2 write the box itself, so a
// change to a setting alone does not alter box 0.
MessageBoxSettings& Settings() { return ScriptMessageBoxSettings; }

// Gives the 0 or 1 that the byte flags of the settings hold, the same fields that OfBoolean binds
// further down.
uint8_t FlagArgument(const CommandCall& call, int32_t n) { return call.BooleanArgument(n) ? 1 : 0; }

// The texts of the arguments from `first` on.
std::vector<QString> TextsFrom(const CommandCall& call, int32_t first) {
    std::vector<QString> texts;
    // LastArgument counts from 0 and TextArgument from 1, hence the + 1. With LastArgument 14 and
    // `first` 13 this reads arguments 13, 14 and 15. A call that ends before `first` gives an
    // empty list.
    for (int32_t n = first; n <= call.LastArgument + 1; ++n) texts.push_back(call.TextArgument(n));
    return texts;
}

// Text and glyphs are changed together, because the glyphs are worked out from the text and would
// otherwise show the old one.
void SetInputText(const QString& text) {
    ScriptBox().InputText = text;
    ScriptBox().InputGlyphs = CharacterGlyphs(text);
}

// Resumes once the box's text has had its time and the player presses
// Action; the control is looked up after the box is shown, as its error
// leaves the box on screen.
void WaitForReader(CommandCall& call) {
    // The wait is worked out from what the box holds now, so callers must put the new text in
    // first.
    const BuiltInMessageBox& box = ScriptBox();
    CommandWait wait;
    wait.Controls = Variant(FindActionControl(LocalPlayer));
    // The time grows with the length of the text: at TextSpeed 2, a text of 30 characters takes 60
    // times TextInterval, and an empty text takes 0. The factors are made doubles first, so a long
    // text cannot overflow an integer on the way.
    wait.Milliseconds = Variant(double(box.TextSpeed) * double(box.Text.size()) * double(TextInterval));
    call.Wait(wait);
}

void MsgBoxShow(CommandCall& call) {
    SetMessageBoxText(call.TextArgument(1));
    WaitForReader(call);
}

// Holds the converted arguments between reading and applying. Portrait means something only when
// WithPortrait is set.
struct Show2Arguments {
    QString Message;
    ScriptValue Portrait{ObjectType::Value, Variant(), -1};
    bool WithPortrait = false;
    bool PortraitRight = false;
    float Horizontal = 0.0f, Vertical = 0.0f;
    int32_t Width = 0, Height = 0;
    bool HideBorder = false, HideBackground = false;
    bool WithInput = false;
    QString InputText;
    int32_t Columns = 0;
    std::vector<QString> Choices;
};

// Every argument is read (and the portrait resolved) before box 0 changes,
// so a bad one leaves the box as it was.
Show2Arguments ReadShow2(const CommandCall& call) {
    Show2Arguments a;
    a.Message = call.TextArgument(1);
    const QString portrait = call.TextArgument(2);
    // An empty name means no portrait. Argument 3, its side, is then not read at all.
    if (!portrait.isEmpty()) {
        a.Portrait = ResolveCharacterId(portrait, -1, true, false);
        a.WithPortrait = true;
        a.PortraitRight = call.BooleanArgument(3);
    }
    a.Horizontal = call.SingleArgument(4);
    a.Vertical = call.SingleArgument(5);
    a.Width = call.LongArgument(6);
    a.Height = call.LongArgument(7);
    a.HideBorder = call.BooleanArgument(8);
    a.HideBackground = call.BooleanArgument(9);
    a.WithInput = call.BooleanArgument(10);
    a.InputText = call.TextArgument(11);
    a.Columns = call.LongArgument(12);
    // The choices are whatever follows the twelve fixed arguments, so a call with just those
    // twelve offers none.
    a.Choices = TextsFrom(call, 13);
    return a;
}

void MsgBoxShow2(CommandCall& call) {
    const Show2Arguments a = ReadShow2(call);
    // Both branches write the face, as these variables outlast the message: without the -1 values,
    // a message without a portrait would keep the previous one's.
    if (a.WithPortrait) {
        MessageBoxFaceActor = ValueToLong(a.Portrait.Value);
        MessageBoxFaceMap = a.Portrait.Container;
        MessageBoxFaceRight = a.PortraitRight;
    } else {
        MessageBoxFaceActor = -1;
        MessageBoxFaceMap = -1;
    }
    BuiltInMessageBox& box = ScriptBox();
    // LayoutMessageBox is handed only the texts and the input flag, so the place, size, colours
    // and columns are put in the box before that call.
    box.HorizontalPosition = a.Horizontal;
    box.VerticalPosition = a.Vertical;
    box.WidthSetting = a.Width;
    box.HeightSetting = a.Height;
    // Hiding is done with colour 0. Otherwise the colour is fetched from the game's style again,
    // which brings back a border that an earlier message hid.
    box.BorderColor = a.HideBorder ? 0 : GameSettings.StyleColors[MessageBoxBorderColor];
    box.BackgroundColor = a.HideBackground ? 0 : GameSettings.StyleColors[MessageBoxBackgroundColor];
    box.Columns = a.Columns;
    LayoutMessageBox(a.Message, a.Choices, a.WithInput, a.InputText);
    WaitForReader(call);
}

// Stores a message without showing it: nothing here lays out the box or waits. The arguments are
// gathered in a local first, so one that raises leaves the settings as they were.
void MsgBoxShow3(CommandCall& call) {
    MessageBoxSettings read;
    read.Message = call.TextArgument(1);
    // The face stays a text here and is not resolved, so an unknown character raises nothing at
    // this point.
    read.Face = call.TextArgument(2);
    read.RightAlignedFace = FlagArgument(call, 3);
    read.HorizontalPosition = call.SingleArgument(4);
    read.VerticalPosition = call.SingleArgument(5);
    read.Width = call.LongArgument(6);
    read.Height = call.LongArgument(7);
    read.HideBorder = FlagArgument(call, 8);
    read.HideBackground = FlagArgument(call, 9);
    // AutoClose has no counterpart in Show2. It moves the input flag, input text, columns and
    // choices one place along, to 11, 12, 13 and 14.
    read.AutoClose = call.LongArgument(10);
    read.AllowInput = FlagArgument(call, 11);
    const QString inputText = call.TextArgument(12);
    read.Columns = call.LongArgument(13);
    read.Choices = TextsFrom(call, 14);

    Settings() = std::move(read);
    // The input text goes straight to the box, where MsgBoxInput reads it back.
    SetInputText(inputText);
    // An empty list leaves the box's options and OptionsUpper untouched.
    if (Settings().Choices.empty()) return;
    // Only the entries change: the box keeps its layout until it is shown.
    BuiltInMessageBox& box = ScriptBox();
    box.Options.clear();
    for (const QString& text : Settings().Choices) {
        MessageBoxOption option;
        option.Text = text;
        option.Glyphs = CharacterGlyphs(text);
        box.Options.push_back(std::move(option));
    }
    // OptionsUpper is the last valid position, 2 for three choices, and must follow each change of
    // Options because the selection is checked against it.
    box.OptionsUpper = int32_t(box.Options.size()) - 1;
}

void MsgBoxHide(CommandCall&) {
    // Only the flag is cleared. Input and options stay in the box, so a script can still ask for
    // them after hiding it.
    ScriptBox().Visible = false;
    if (Session().SpeechEnabled()) Session().Speak(QString(), SpeakAtOnce);
}

void MsgBoxInput(CommandCall& call) {
    // Assigning goes through SetInputText so that the glyphs follow the text.
    if (call.IsSet)
        SetInputText(ValueText(call.NewValue));
    else
        call.Value = Variant(ScriptBox().InputText);
}

// The selected entry; raises when the selection lies outside the choices.
const MessageBoxOption& SelectedChoice() {
    const BuiltInMessageBox& box = ScriptBox();
    const int32_t selected = box.SelectedOption;
    // OptionsUpper and the size of Options are separate values, so the selection must pass both
    // before it is used as an index. With no choices OptionsUpper is -1 and no selection passes.
    if (selected < 0 || selected > box.OptionsUpper || size_t(selected) >= box.Options.size())
        Fail(QStringLiteral("Attempted to check for selected message box choice when no message box had a choice."));
    return box.Options[size_t(selected)];
}

void MsgBoxSelectedText(CommandCall& call) { call.Value = Variant(SelectedChoice().Text); }

void MsgBoxSelectedNumber(CommandCall& call) {
    if (!call.IsSet) {
        // Reading gives the entry's own Number, while assigning takes its position in Options,
        // counted from 0.
        call.Value = Variant(SelectedChoice().Number);
        return;
    }
    BuiltInMessageBox& box = ScriptBox();
    const double position = ValueToDouble(call.NewValue);
    // The range is checked before rounding. With three choices, 2.4 is refused although it would
    // round to 2, and a number too large for an integer gets this message and not a conversion
    // error.
    if (position < 0 || position > double(box.OptionsUpper))
        Fail(QStringLiteral("Attempted to specify a message box choice outside of the expected range."));
    box.SelectedOption = ValueToLong(call.NewValue);
}

// These commands only point at a field; the get or the set is then done through the binding, so
// one line serves both. The settings are global, so the field outlives the call.
void MsgBoxMessage(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().Message); }
void MsgBoxFace(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().Face); }
void MsgBoxRightAlignedFace(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(Settings().RightAlignedFace); }
void MsgBoxHorizontalPosition(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().HorizontalPosition); }
void MsgBoxVerticalPosition(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().VerticalPosition); }
void MsgBoxWidth(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().Width); }
void MsgBoxHeight(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().Height); }
void MsgBoxHideBorder(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(Settings().HideBorder); }
void MsgBoxHideBackground(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(Settings().HideBackground); }
void MsgBoxAutoClose(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().AutoClose); }
void MsgBoxAllowInput(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(Settings().AllowInput); }
void MsgBoxColumns(CommandCall& call) { call.Binding = FieldBinding::Of(Settings().Columns); }

void MsgBoxChoices(CommandCall& call) {
    // The list has no binding, so an assignment is ignored without an error, and a read builds a
    // new array that shares nothing with the settings.
    if (call.IsSet) return;
    std::vector<Variant> texts;
    for (const QString& text : Settings().Choices) texts.emplace_back(text);
    call.Value = Variant(std::move(texts));
}

}  // namespace

void RegisterMessageBoxCommands() {
    // The handlers are local to this unit, so a new command can be reached by scripts only through
    // a row here.
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"MsgBox.Show", &MsgBoxShow},
        {"MsgBox.Show2", &MsgBoxShow2},
        {"MsgBox.Show3", &MsgBoxShow3},
        {"MsgBox.Hide", &MsgBoxHide},
        {"MsgBox.Input", &MsgBoxInput},
        {"MsgBox.SelectedText", &MsgBoxSelectedText},
        {"MsgBox.SelectedNumber", &MsgBoxSelectedNumber},
        {"MsgBox.Message", &MsgBoxMessage},
        {"MsgBox.Face", &MsgBoxFace},
        {"MsgBox.RightAlignedFace", &MsgBoxRightAlignedFace},
        {"MsgBox.HorizontalPosition", &MsgBoxHorizontalPosition},
        {"MsgBox.VerticalPosition", &MsgBoxVerticalPosition},
        {"MsgBox.Width", &MsgBoxWidth},
        {"MsgBox.Height", &MsgBoxHeight},
        {"MsgBox.HideBorder", &MsgBoxHideBorder},
        {"MsgBox.HideBackground", &MsgBoxHideBackground},
        {"MsgBox.AutoClose", &MsgBoxAutoClose},
        {"MsgBox.AllowInput", &MsgBoxAllowInput},
        {"MsgBox.Columns", &MsgBoxColumns},
        {"MsgBox.Choices", &MsgBoxChoices},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
