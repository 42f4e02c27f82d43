/*
 * Shared base of the address print-style dialogs. The helpers here build the common parts, and
 * each subclass lays those parts out and supplies the style-specific checks. Every control writes
 * into work_, which starts as a copy of the caller's settings. FormShow fills the category combo,
 * reads the printer's metrics and shows work_. PrintClick runs the style's content check, reads
 * and checks the margins, builds an AddressPrintJob and prints it. done copies work_ back to the
 * caller's settings only after a successful print or preview, and only when the dialog was not
 * cancelled. Margin fields are also checked when focus leaves them, through eventFilter.
 */
#include "organizer/ui/address_style_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/picture_field.h"
#include "organizer/data/choice_lists.h"
#include "organizer/printouts/print_address_form.h"
#include "organizer/ui/choice_combos.h"
#include "platform/ui/default_button.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// The most characters each index-letter box accepts.
constexpr int IndexLetterLength = 10;

// fontOf and choiceOf convert between FontChoice and QFont: FontClick uses fontOf to seed the font
// dialog and choiceOf to store the font the user chose.
QFont fontOf(const FontChoice& choice) {
    QFont font(choice.family, choice.pointSize);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    return font;
}

FontChoice choiceOf(const QFont& font) {
    return {font.family(), font.pointSize(), font.bold(),
            font.italic(), font.underline(), font.strikeOut()};
}

// Maps sides 0 to 3 to top, right, left and bottom. This order must match marginField and the
// field() calls in marginGroup, and side must lie within 0 to 3.
QString* marginText(AddressPrintSettings& settings, int side) {
    QString* texts[] = {&settings.topMargin, &settings.rightMargin, &settings.leftMargin,
                        &settings.bottomMargin};
    return texts[side];
}

} // namespace

// work_ starts as a copy of the caller's settings, then the opening overrides the print type, the
// keys and the category, so these four values always come from the opener. The field controller is
// made a child so that findChild can locate it later.
TAddrStyleDlg::TAddrStyleDlg(Database& db, AddressPrintSettings& settings, const Opening& opening,
                             QWidget* parent)
    : TFormDialog(parent), db_(db), settings_(settings), work_(settings),
      productMode_(opening.productMode) {
    work_.printType = opening.printType;
    work_.currentBusinessKey = opening.businessKey;
    work_.currentPersonalKey = opening.personalKey;
    work_.categoryId = opening.categoryId;
    device_.SetPrinterIndex(-1);
    new TFldController(this);
}

QWidget* TAddrStyleDlg::headingPanel(const QString& first, const QString& second) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanelHeading"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // An empty text is skipped, so a one-line heading makes a single label.
    for (const auto& [name, text] : {std::pair{QStringLiteral("LabelHeading1"), first},
                                     std::pair{QStringLiteral("LabelHeading2"), second}}) {
        if (text.isEmpty())
            continue;
        auto* label = new QLabel(text);
        label->setObjectName(name);
        QFont font = label->font();
        font.setBold(true);
        // The label font is bold and 1.4 times the default size, so a 9 pt font becomes 12.6 pt.
        font.setPointSizeF(font.pointSizeF() * 1.4);
        label->setFont(font);
        layout->addWidget(label);
    }
    return panel;
}

QGroupBox* TAddrStyleDlg::rangeGroup(const QString& fromLabel, const QString& toLabel) {
    auto* group = new QGroupBox(QStringLiteral("Print Range"));
    group->setObjectName(QStringLiteral("GroupRange"));
    auto* grid = new QGridLayout(group);
    // Each radio's id is its AddressPrintRange value, so idClicked converts straight back to a
    // range, and showSettings finds the button to check by work_.range.
    rangeButtons_ = new QButtonGroup(this);
    const auto radio = [&](const QString& name, const QString& text, AddressPrintRange range) {
        auto* button = new QRadioButton(text);
        button->setObjectName(name);
        rangeButtons_->addButton(button, int(range));
        return button;
    };
    grid->addWidget(radio(QStringLiteral("RBCurrentName"), QStringLiteral("Current Name"),
                          AddressPrintRange::CurrentName),
                    0, 0, 1, 4);
    grid->addWidget(radio(QStringLiteral("RBAllNames"), QStringLiteral("All Names"),
                          AddressPrintRange::AllNames),
                    1, 0, 1, 4);
    RBSelection = radio(QStringLiteral("RBSelection"), QStringLiteral("Select Category"),
                        AddressPrintRange::Selection);
    grid->addWidget(RBSelection, 2, 0, 1, 4);

    ComboBoxSelCat = new QComboBox;
    ComboBoxSelCat->setObjectName(QStringLiteral("ComboBoxSelCat"));
    ComboBoxSelCat->setMinimumContentsLength(22);
    grid->addWidget(ComboBoxSelCat, 3, 1, 1, 3);
    LabelFrom = new QLabel(fromLabel);
    LabelFrom->setObjectName(QStringLiteral("LabelFrom"));
    LabelTo = new QLabel(toLabel);
    LabelTo->setObjectName(QStringLiteral("LabelTo"));
    EditFrom = new QLineEdit;
    EditFrom->setObjectName(QStringLiteral("EditFrom"));
    EditTo = new QLineEdit;
    EditTo->setObjectName(QStringLiteral("EditTo"));
    for (QLineEdit* edit : {EditFrom, EditTo}) {
        setFieldLength(edit, IndexLetterLength);
        edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 8);
    }
    grid->addWidget(LabelFrom, 4, 1);
    grid->addWidget(EditFrom, 4, 2);
    grid->addWidget(LabelTo, 5, 1);
    grid->addWidget(EditTo, 5, 2);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(3, 1);

    // Each control writes straight into work_ as the user acts; the caller's settings stay
    // untouched until done.
    connect(rangeButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        work_.range = AddressPrintRange(id);
        enableSelection();
    });
    // activated fires only on a user choice, so showSettings setting the index does not write back
    // into work_.
    connect(ComboBoxSelCat, &QComboBox::activated, this,
            [this](int index) { work_.categoryId = ComboItemID(ComboBoxSelCat, index); });
    // textEdited, unlike textChanged, ignores setText, so only the user's typing reaches work_.
    connect(EditFrom, &QLineEdit::textEdited, this,
            [this](const QString& text) { work_.indexFrom = text; });
    connect(EditTo, &QLineEdit::textEdited, this,
            [this](const QString& text) { work_.indexTo = text; });
    return group;
}

QGroupBox* TAddrStyleDlg::fontGroup() {
    auto* group = new QGroupBox(QStringLiteral("Fonts"));
    group->setObjectName(QStringLiteral("GroupFonts"));
    auto* grid = new QGridLayout(group);
    const auto row = [&](int at, bool heading, const QString& caption) {
        auto* panel = new QLabel;
        panel->setObjectName(heading ? QStringLiteral("PanelHeadingFont")
                                     : QStringLiteral("PanelBodyFont"));
        panel->setTextFormat(Qt::PlainText); // a font's name, as the settings hold it
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(panel->fontMetrics().averageCharWidth() * 26);
        auto* button =
            NamedButton(heading ? QStringLiteral("BtnHeadingFont") : QStringLiteral("BtnBodyFont"),
                        QStringLiteral("Font ..."));
        grid->addWidget(new QLabel(caption), at, 0);
        grid->addWidget(panel, at, 1);
        grid->addWidget(button, at, 2);
        OnClick(button, this, [this, heading] { FontClick(heading); });
        return panel;
    };
    PanelHeadingFont = row(0, true, QStringLiteral("Heading:"));
    PanelBodyFont = row(1, false, QStringLiteral("Body:"));
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox* TAddrStyleDlg::marginGroup() {
    auto* group = new QGroupBox(QStringLiteral("Margins"));
    group->setObjectName(QStringLiteral("GroupMargins"));
    auto* grid = new QGridLayout(group);
    // side picks both the grid cell and the work_ string. The row is side / 2 and the column is
    // (side % 2) * 3, so side 3, bottom, takes row 1, with its label, field and "inch" in columns
    // 3 to 5.
    const auto field = [&](int side, const QString& name, const QString& caption, int length) {
        auto* fld = new TFldPictureField;
        fld->setObjectName(name);
        fld->SetDataType(pftString);
        // The mask is length 'X' characters, for example 15 for top, left and bottom and 10 for
        // right.
        fld->SetPictureMask(QString(length, QLatin1Char('X')));
        fld->setMinimumWidth(fld->fontMetrics().averageCharWidth() * 10);
        fld->setMaximumWidth(fld->fontMetrics().averageCharWidth() * 14);
        // The dialog watches the field's focus-out so it can check the margin text when the user
        // leaves the field.
        fld->installEventFilter(this);
        auto* label = new QLabel(caption);
        label->setBuddy(fld);
        const int row = side / 2;
        const int column = (side % 2) * 3;
        grid->addWidget(label, row, column);
        grid->addWidget(fld, row, column + 1);
        grid->addWidget(new QLabel(QStringLiteral("inch")), row, column + 2);
        // Each change copies the raw text into work_ without a check; the text is checked on
        // focus-out and again in PrintClick.
        fld->OnChange = [this, fld, side](QObject*) {
            *marginText(work_, side) = fld->GetAsString();
        };
        return fld;
    };
    FldTop = field(0, QStringLiteral("FldTop"), QStringLiteral("&Top:"), 15);
    FldRight = field(1, QStringLiteral("FldRight"), QStringLiteral("&Right:"), 10);
    FldLeft = field(2, QStringLiteral("FldLeft"), QStringLiteral("&Left:"), 15);
    FldBottom = field(3, QStringLiteral("FldBottom"), QStringLiteral("&Bottom:"), 15);
    grid->setColumnMinimumWidth(2, 12);
    setTabOrder(FldTop, FldRight);
    setTabOrder(FldRight, FldLeft);
    setTabOrder(FldLeft, FldBottom);
    return group;
}

QLayout* TAddrStyleDlg::buttonRow() {

    OKBtn = NamedButton(QStringLiteral("OKBtn"), QStringLiteral("OK"));
    makeDialogDefault(OKBtn);
    QPushButton* preview = NamedButton(QStringLiteral("BtnPreview"), QStringLiteral("Pre&view"));
    QPushButton* setup = NamedButton(QStringLiteral("BtnSetup"), QStringLiteral("Setup ..."));
    QPushButton* cancel = NamedButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"));
    // Cancel is handed to the controller, and eventFilter asks the controller whether the new
    // focus widget is special, so moving to Cancel skips the margin check.
    if (auto* controller = findChild<TFldController*>())
        controller->SetBtnCancel(cancel);
    OnClick(OKBtn, this, [this] { PrintClick(false); });
    OnClick(preview, this, [this] { PrintClick(true); });
    OnClick(setup, this, [this] { SetupClick(); });
    // Cancel goes through the overridden reject, which marks the dialog cancelled.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : {OKBtn, preview, setup, cancel})
        row->addWidget(b);
    return row;
}

// The every-category entry is inserted at index 0 with ID -1, matching Opening::categoryId's -1.
// The printer's metrics are read before the settings are shown and before any margin check.
void TAddrStyleDlg::FormShow() {
    FillCategoryCombo(db_, ComboBoxSelCat, BusinessCategoryList);
    ComboBoxSelCat->insertItem(0, AllCategoriesText, -1);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    printed_ = false;
    readPrinter();
    showSettings();
    OKBtn->setFocus();
}

// Business prints show the category combo; other types hide it and show the letter-range boxes,
// and the third radio is relabelled to match.
void TAddrStyleDlg::showSettings() {
    const bool business = work_.printType == AddressPrintType::Business;
    RBSelection->setText(business ? QStringLiteral("Select Category")
                                  : QStringLiteral("Index Range Names"));
    ComboBoxSelCat->setVisible(business);
    for (QWidget* personal : std::initializer_list<QWidget*>{LabelFrom, LabelTo, EditFrom, EditTo})
        personal->setVisible(!business);
    // If no radio's id matches work_.range, no radio is checked here.
    if (QAbstractButton* range = rangeButtons_->button(int(work_.range)))
        range->setChecked(true);
    showFonts();
    for (int side = 0; side < 4; ++side)
        marginField(side)->SetAsString(*marginText(work_, side));
    // A category ID missing from the list falls back to index 0, every category.
    const int category = IndexOfComboID(ComboBoxSelCat, work_.categoryId);
    ComboBoxSelCat->setCurrentIndex(category >= 0 ? category : 0);
    EditFrom->setText(work_.indexFrom);
    EditTo->setText(work_.indexTo);
    // The subclass fills its own controls before the selection controls are enabled or disabled.
    showOwnSettings();
    enableSelection();
}

void TAddrStyleDlg::showFonts() {
    PanelHeadingFont->setText(FontPanelText(work_.headingFont));
    PanelBodyFont->setText(FontPanelText(work_.bodyFont));
}

// The combo and the letter boxes are enabled only while the Selection radio is checked; hidden
// ones follow the same rule but stay invisible.
void TAddrStyleDlg::enableSelection() {
    const bool selection = RBSelection->isChecked();
    ComboBoxSelCat->setEnabled(selection);
    EditFrom->setEnabled(selection);
    EditTo->setEnabled(selection);
}

// Cancelling the font dialog leaves the choice unchanged. An accepted font's size passes through
// FontSizeWithin with the style's limits, which are 0 when the style allows any size.
void TAddrStyleDlg::FontClick(bool heading) {
    FontChoice& font = heading ? work_.headingFont : work_.bodyFont;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontOf(font), this);
    if (!ok)
        return;
    font = choiceOf(chosen);
    font.pointSize =
        FontSizeWithin(font.pointSize, minimumFontSize(heading), maximumFontSize(heading));
    showFonts();
}

TFldPictureField* TAddrStyleDlg::marginField(int side) const {
    TFldPictureField* fields[] = {FldTop, FldRight, FldLeft, FldBottom};
    return fields[side];
}

// The text is stored even when it is invalid, so work_ always mirrors the field. On an invalid
// text the user is warned and the controller is asked to put the focus back on the field. Returns
// true only for a valid margin.
bool TAddrStyleDlg::marginFieldLeft(TFldPictureField* field, int side) {
    const QString text = field->GetAsString();
    *marginText(work_, side) = text;
    const MarginText margin = ParseMarginText(text);
    if (margin.state == MarginText::State::Valid)
        return true;
    showWarning(MarginTextWarning(text, margin.state));
    if (auto* controller = findChild<TFldController*>())
        controller->PostRefocus(field);
    return false;
}

bool TAddrStyleDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Focus lost to another window or to a popup checks nothing, and so does focus moving to a
        // widget the controller treats as special.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* controller = findChild<TFldController*>();
        // Leaving for Cancel or another window checks nothing.
        const bool checked =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !(controller && controller->IsSpecialButton(QApplication::focusWidget()));
        // Only the watched margin field is checked, inside guardSlot. The event always goes on to
        // QDialog afterwards.
        for (int side = 0; side < 4 && checked; ++side)
            if (watched == marginField(side))
                guardSlot(this, [this, side] { marginFieldLeft(marginField(side), side); });
    }
    return QDialog::eventFilter(watched, event);
}

void TAddrStyleDlg::readPrinter() {
    printer_ = ReadPrinterMetrics(device_.PrinterDevice());
}

// The checks run in order: the style's content check first, then the margin texts read with the
// printer's logPixelsY, then the fit against the printer and the style's content size. The first
// failure warns the user and stops the print.
void TAddrStyleDlg::PrintClick(bool preview) {
    const QString content = checkContent(preview);
    if (!content.isEmpty()) {
        showWarning(content);
        return;
    }
    // Every field is copied again, so the margins are read from the fields' current texts.
    for (int side = 0; side < 4; ++side)
        *marginText(work_, side) = marginField(side)->GetAsString();
    const MarginsReading reading = ReadMargins(work_, printer_.logPixelsY);
    // The lambda lets passCheck reach the field of the side a problem names.
    if (!passCheck(reading.problem, [this](int side) { return marginField(side); }))
        return;
    const MarginFit fit = CheckMargins(printer_, reading.margins, contentSize());
    if (fit != MarginFit::Fits) {
        showWarning(marginWarning(fit));
        return;
    }
    AddressPrintJob job;
    job.style = style();
    job.settings = work_;
    job.printer = printer_;
    job.area = printRect(reading.margins);
    job.preview = preview;
    // printed_ is reset before each attempt, so a failed print after an earlier successful preview
    // leaves it false, and closing then drops work_.
    printed_ = false;
    if (PrintAddressBook(db_, job, device_, this))
        printed_ = true;
    // A preview leaves the dialog open; a real print closes it with accept.
    if (printed_ && !preview)
        accept();
}

// Only an accepted print dialog changes anything. A native printer is stored by name; otherwise
// the output file name is stored. The metrics are then read again, so later margin checks use the
// new device.
void TAddrStyleDlg::SetupClick() {
    QPrinter& device = device_.PrinterDevice();
    QPrintDialog dialog(&device, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RpPrinterChoice() = device.outputFormat() == QPrinter::NativeFormat
                            ? TRpPrinterChoice{device.printerName(), QString()}
                            : TRpPrinterChoice{QString(), device.outputFileName()};
    readPrinter();
}

// Every close through reject, including Escape, marks the dialog cancelled, so done will not keep
// work_.
void TAddrStyleDlg::reject() {
    cancelled_ = true;
    QDialog::reject();
}

// Every close passes through done. A print with OK reaches here through accept, with printed_ true
// and cancelled_ false, so the caller's settings take work_.
void TAddrStyleDlg::done(int result) {
    if (printed_ && !cancelled_)
        settings_ = work_;
    QDialog::done(result);
}

} // namespace mobrivex
