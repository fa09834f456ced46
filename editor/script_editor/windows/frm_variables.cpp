/*
 * Builds the variables window and keeps its controls in step with Model. Ticks and values reach
 * the model as they change, names when their box is left, so closing has little to commit. The
 * first show runs Activate, which turns the model's rows into controls; resizes after that only
 * run LayOut. Four parallel vectors hold the row controls, and LoadRow and HideRowsFrom grow and
 * shrink them together, so one index addresses a row in all of them.
 */
#include "editor/script_editor/windows/frm_variables.h"

#include "editor/script_editor/variable_pickers.h"
#include "editor/shell/count_question.h"
#include "editor/shell/translate_form.h"
#include "engine/language/script_records.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>

namespace tk {

namespace {

using namespace variables_layout;

constexpr int32_t Margin = 4;
constexpr int32_t ScrollWidth = 17;
constexpr int32_t ListWidth = SecondColumnLeft + ColumnWidth;
constexpr int32_t WindowWidth = Margin + ListWidth + ScrollWidth + Margin;

// A modal dialog is preferred to the active window, so that the new dialog is stacked over it. The
// answer can still be null when the application has no active window.
QWidget* OwnerOr(QWidget* owner) {
    if (owner != nullptr) return owner;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Visibility is set explicitly because Qt keeps a child hidden when it is added to a parent that
// is already on screen, as happens to rows added later.
template <typename Control>
void Place(Control* control, int32_t left, int32_t top, bool shown) {
    control->setGeometry(left, top, ColumnWidth, RowHeight);
    control->setVisible(shown);
}

}  // namespace

frmVariables::frmVariables(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmVariables"));
    setWindowTitle(QStringLiteral("Variables"));
    buttonMax = Named(new QPushButton(QStringLiteral("&Change Amount of Variables"), this), "buttonMax");
    buttonMax->setGeometry(Margin, Margin, ListWidth, 21);
    const char* const headings[] = {"Name:", "Default Value:", "Persistent:"};
    for (int32_t i = 0; i < 3; ++i) {
        txtInfo[i] = Named(new QLabel(QString::fromLatin1(headings[i]), this), "txtInfo", i);
        // Headings 1 and 2 lie on the same spot above the second column; Activate asks the model
        // which of them to show.
        txtInfo[i]->setGeometry(Margin + (i == 0 ? 0 : SecondColumnLeft), 28, ColumnWidth, 14);
    }
    picHold = Named(new QWidget(this), "picHold");
    picHold->move(Margin, HeadRoom);
    picVars = Named(new QWidget(picHold), "picVars");
    picVars->setGeometry(0, 0, ListWidth, 0);
    scrollWindow = Named(new QScrollBar(Qt::Vertical, this), "scrollWindow");
    scrollWindow->move(Margin + ListWidth, HeadRoom);
    // Row 0 has to exist before HideRowsFrom(0), which reads index 0 of each vector unchecked.
    LoadRow(0);
    HideRowsFrom(0);
    resize(WindowWidth, HeadRoom + 15 * RowHeight);
    setMinimumWidth(WindowWidth);
    TranslateForm(this);
    connect(buttonMax, &QPushButton::clicked, this, &frmVariables::buttonMax_Click);
    // The scroll value is in pixels: picVars slides up inside picHold, which clips it.
    connect(scrollWindow, &QScrollBar::valueChanged, this, [this](int value) { picVars->move(0, -value); });
}

// Controls are appended at the back while their slots keep the row number, so rows must be
// requested in ascending order without gaps. With 3 rows loaded the next new one has to be 3. A
// row that exists is left as it is.
void frmVariables::LoadRow(int32_t row) {
    if (row < int32_t(txtboxName.size())) return;
    auto* name = Named(new QLineEdit(picVars), "txtboxName", row);
    auto* value = Named(new QLineEdit(picVars), "txtboxValue", row);
    auto* onOff = Named(new QCheckBox(QStringLiteral("ON"), picVars), "checkDefault", row);
    auto* persistent = Named(new QCheckBox(picVars), "checkStatic", row);
    txtboxName.push_back(name);
    txtboxValue.push_back(value);
    checkDefault.push_back(onOff);
    checkStatic.push_back(persistent);
    connect(name, &QLineEdit::editingFinished, this, [this, row] { ValidateName(row); });
    // textEdited fires for typing but not for setText, so ShowRow can fill the box without
    // reporting a change to the model. The first typed character also ends the italic look.
    connect(value, &QLineEdit::textEdited, this, [this, row, value](const QString& text) {
        Model.ValueChanged(row, text);
        QFont font = value->font();
        font.setItalic(false);
        value->setFont(font);
    });
    connect(onOff, &QCheckBox::clicked, this, [this, row](bool ticked) { Model.DefaultClicked(row, ticked); });
    connect(persistent, &QCheckBox::clicked, this, [this, row](bool ticked) { Model.StaticClicked(row, ticked); });
}

void frmVariables::ShowRow(int32_t row, const VariableRowView& view) {
    const size_t i = size_t(row);
    QLineEdit* name = txtboxName[i];
    Place(name, 0, view.top, true);
    name->setText(view.name);
    // ValidateName takes a modified box for one the user typed in, so filling it must leave the
    // flag clear.
    name->setModified(false);
    name->setReadOnly(view.nameReadOnly);
    QPalette palette = name->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(view.nameReadOnly ? QPalette::Button : QPalette::Base));
    name->setPalette(palette);
    const VariablesDialogOptions& options = Model.Options;
    // The value box and both check boxes share one rectangle; the options decide what is visible
    // there.
    Place(txtboxValue[i], SecondColumnLeft, view.top, options.ShowValue);
    txtboxValue[i]->setText(view.value);
    QFont font = txtboxValue[i]->font();
    font.setItalic(view.valueItalic);
    txtboxValue[i]->setFont(font);
    Place(checkDefault[i], SecondColumnLeft, view.top, options.ShowDefault);
    checkDefault[i]->setChecked(view.defaultTicked);
    Place(checkStatic[i], SecondColumnLeft, view.top, options.ShowStatic);
    checkStatic[i]->setChecked(view.staticTicked);
}

// Removes rows from the end down to the given one. With 5 rows, HideRowsFrom(2) deletes 4, 3 and
// 2; HideRowsFrom(0) deletes 4 to 1 and hides row 0, which ShowRow makes visible again when it is
// needed.
void frmVariables::HideRowsFrom(int32_t row) {
    // Row 0 stays, hidden; the others go.
    while (int32_t(txtboxName.size()) > std::max(row, 1)) {
        for (QWidget* control : {static_cast<QWidget*>(txtboxName.back()), static_cast<QWidget*>(txtboxValue.back()),
                                 static_cast<QWidget*>(checkDefault.back()), static_cast<QWidget*>(checkStatic.back())})
            delete control;
        txtboxName.pop_back();
        txtboxValue.pop_back();
        checkDefault.pop_back();
        checkStatic.pop_back();
    }
    if (row == 0) {
        for (QWidget* control : {static_cast<QWidget*>(txtboxName[0]), static_cast<QWidget*>(txtboxValue[0]),
                                 static_cast<QWidget*>(checkDefault[0]), static_cast<QWidget*>(checkStatic[0])})
            control->hide();
    }
}

void frmVariables::Activate() {
    txtInfo[1]->setVisible(Model.ValueHeadingVisible());
    txtInfo[2]->setVisible(Model.StaticHeadingVisible());
    buttonMax->setText(Model.ButtonCaption());
    setWindowTitle(Model.Options.Title);
    const std::vector<VariableRowView> rows = Model.Activate();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
        LoadRow(i);
        ShowRow(i, rows[size_t(i)]);
    }
    picVars->resize(ListWidth, Model.RowCount() * RowHeight);
    LayOut();
}

void frmVariables::LayOut() {
    const VariablesListLayout layout = Model.Layout(height());
    picHold->resize(ListWidth, layout.listHeight);
    scrollWindow->resize(ScrollWidth, layout.listHeight);
    scrollWindow->setEnabled(layout.scrollEnabled);
    if (layout.scrollEnabled) {
        scrollWindow->setMaximum(layout.scrollMaximum);
        scrollWindow->setPageStep(layout.scrollLargeChange);
    } else {
        // Both the value and the position are reset, because valueChanged stays silent when the
        // value is already 0.
        scrollWindow->setValue(0);
        scrollWindow->setMaximum(0);
        picVars->move(0, 0);
    }
}

void frmVariables::ValidateName(int32_t row) {
    if (row >= int32_t(txtboxName.size())) return;
    QLineEdit* box = txtboxName[size_t(row)];
    // Only a typed name counts as an edit; leaving a box untouched does not.
    if (!box->isModified() || box->isReadOnly()) return;
    // The model's answer replaces the typed text. Clearing the flag turns a second call for the
    // same edit into a no-op, such as Enter followed by loss of focus.
    box->setText(Model.NameValidated(row, box->text()));
    box->setModified(false);
}

void frmVariables::buttonMax_Click() {
    int32_t upper = Model.RowCount() - 1;
    const int32_t old = AskNewCount(upper, Model.Options.Title.toLower(), 0, MaxRows, this);
    if (!Model.ChangeAmount(upper)) return;
    Model.Loading = true;
    // Only the added rows are built, blank; existing ones keep their contents. Going from last row
    // 2 to last row 4 adds rows 3 and 4. When the list shrinks the loop does not run, and
    // HideRowsFrom removes the surplus.
    for (int32_t i = old + 1; i <= upper; ++i) {
        LoadRow(i);
        VariableRowView fresh;
        fresh.top = RowHeight * i;
        ShowRow(i, fresh);
    }
    HideRowsFrom(upper + 1);
    Model.Loading = false;
    picVars->resize(ListWidth, (upper + 1) * RowHeight);
    LayOut();
}

void frmVariables::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    Activate();
}

void frmVariables::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize can arrive before the first show has built the rows; Activate does the layout in
    // that case.
    if (activated_) LayOut();
}

// Escape and the window's close button both arrive here through reject, so this one override
// covers them.
void frmVariables::done(int result) {
    // A name still being typed is stored before the window goes.
    for (size_t row = 0; row < txtboxName.size(); ++row)
        if (focusWidget() == txtboxName[row]) ValidateName(int32_t(row));
    QDialog::done(result);
}

bool ShowVariablesDialog(const VariablesDialogOptions& options, QWidget* owner) {
    frmVariables dialog(OwnerOr(owner));
    dialog.Model.Options = options;
    dialog.exec();
    return dialog.Model.Changed;
}

namespace {

// Binds the owner, so that the shared list code can open the dialog knowing nothing but the
// options.
VariablesDialogRunner Runner(QWidget* owner) {
    return [owner](const VariablesDialogOptions& options) { return ShowVariablesDialog(options, owner); };
}

}  // namespace

// The runner argument selects the overload that takes a VariablesDialogRunner, so this is not a
// recursive call.
bool EditGlobalVariables(int32_t kind, QWidget* owner) { return EditGlobalVariables(kind, Runner(owner)); }

bool EditLocalVariables(EventScript& script, QWidget* owner) { return EditLocalVariables(script, Runner(owner)); }

void EditObjectVariables(std::vector<ObjectVariable>& variables, const QString& title, QWidget* owner) {
    EditObjectVariables(variables, title, Runner(owner));
}

}  // namespace tk
