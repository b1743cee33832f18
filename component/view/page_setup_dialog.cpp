// The Qt dialog "页面设置" over PageSetupData.
#include "component/draw/image.h"
#include "component/model/protection.h"
#include "component/view/document_dialogs.h"
#include "component/view/page_setup.h"
#include "platform/draw/draw_context.h"
#include "platform/prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace lanmo {
namespace {

// Pipe-separated pairs of label and pattern. GetOpenPath passes it through QtFileFilter, where the
// empty parts from the trailing "||" are skipped.
constexpr const char* kPictureFilter = "BMP文件(*.bmp)|*.bmp|JPG文件(*.jpg)|*.jpg|JPEG文件(*.jpeg)|*.jpeg||";

// The sheet in the paper's proportions, filled with the background and
// divided into its columns.
class SheetPreview : public QWidget {
public:
    // The preview reads the data through a reference and never writes it. The data must outlive
    // the widget. The dialog hands it the same object it edits, so each repaint shows the latest
    // values.
    explicit SheetPreview(const PageSetupData& data, QWidget* parent) : QWidget(parent), data_(data)
    {
        setMinimumSize(160, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The sheet is fitted into the widget less 15 px at each side and the bottom and 20 px at
        // the top.
        const QRect box = rect().adjusted(15, 20, -15, -15);
        // Changed stores 1 for portrait and 2 for landscape. Landscape swaps the millimetre width
        // and height before scaling.
        const bool landscape = data_.orientation == 2;
        const double w = landscape ? data_.heightMm : data_.widthMm, h = landscape ? data_.widthMm : data_.heightMm;
        if (w <= 0 || h <= 0 || box.isEmpty())
            return;
        // k is pixels per millimetre, the smaller of the two ratios so the whole sheet fits. At
        // the minimum 160x200 size the box is 130x165. For A4 (210x297), k = min(0.619, 0.556) =
        // 0.556, giving a sheet of about 116x165 centred in the box.
        const double k = std::min(box.width() / w, box.height() / h);
        const QRect sheet(int(box.center().x() - w * k / 2), int(box.center().y() - h * k / 2), int(w * k), int(h * k));
        // A picture is drawn only when the colour radio is off and a picture is held. Otherwise
        // the background colour is used.
        const bool picture = !data_.useColor && data_.picture;
        // The page is filled white under a picture and for kAutomaticColor. Otherwise it is filled
        // with the stored colour.
        const uint32_t colour = picture || data_.backColor == PageSetupData::kAutomaticColor ? 0xFFFFFF : data_.backColor;
        p.fillRect(sheet, ToQColor(colour));
        if (picture) {
            const QImage image = data_.picture->Bitmap().Image();
            // pictureMode 1 tiles the image through a brush, 2 stretches it over the sheet, and
            // any other value draws it at its own size centred on the sheet.
            if (data_.pictureMode == 1)
                p.fillRect(sheet, QBrush(image));
            else if (data_.pictureMode == 2)
                p.drawImage(sheet, image);
            else
                p.drawImage(sheet.center() - QPoint(image.width() / 2, image.height() / 2), image);
        }
        p.setPen(Qt::black);
        p.drawRect(sheet);
        p.setPen(ToQColor(0xC0C0C0));
        // The loop draws columns - 1 grey dividers at equal fractions of the sheet width; the gap
        // is not drawn. Three columns on a 116 px sheet put lines at left + 38 and left + 77.
        for (int c = 1; c < data_.columns; ++c) {
            const int x = sheet.left() + sheet.width() * c / data_.columns;
            p.drawLine(x, sheet.top(), x, sheet.bottom());
        }
    }

private:
    const PageSetupData& data_;
};

class PageSetupDialog : public QDialog {
public:
    // Every handler writes straight into data_, so edits land in the caller's object at once.
    // RunPageSetupDialog therefore gives it a copy.
    explicit PageSetupDialog(PageSetupData& data) : data_(data)
    {
        setWindowTitle(QStringLiteral("页面设置"));
        auto* grid = new QGridLayout(this);
        auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
        auto* paperForm = new QFormLayout(paperBox);
        paper_ = new QComboBox(paperBox);
        for (int row = 0; row < kPaperRowCount; ++row)
            paper_->addItem(PaperRowName(row));
        paper_->setCurrentIndex(data_.paperRow);
        // Spin pulls the stored value into the box's range. The clamped value reaches data_ only
        // when SetSize or Changed reads the box.
        width_ = Spin(10, 9999, data_.widthMm);
        height_ = Spin(10, 9999, data_.heightMm);
        paperForm->addRow(paper_);
        paperForm->addRow(QStringLiteral("宽度:"), width_);
        paperForm->addRow(QStringLiteral("高度:"), height_);
        portrait_ = new QRadioButton(QStringLiteral("&V.纵向"), paperBox);
        auto* landscape = new QRadioButton(QStringLiteral("&H.横向"), paperBox);
        (data_.orientation == 2 ? landscape : portrait_)->setChecked(true);
        paperForm->addRow(portrait_, landscape);
        grid->addWidget(paperBox, 0, 0);

        auto* marginBox = new QGroupBox(QStringLiteral("页边距(毫米)"), this);
        auto* marginForm = new QFormLayout(marginBox);
        top_ = Spin(0, 100, data_.topMm);
        bottom_ = Spin(0, 100, data_.bottomMm);
        left_ = Spin(0, 100, data_.leftMm);
        right_ = Spin(0, 100, data_.rightMm);
        header_ = Spin(0, 100, data_.headerMm);
        footer_ = Spin(0, 100, data_.footerMm);
        marginForm->addRow(QStringLiteral("上:"), top_);
        marginForm->addRow(QStringLiteral("下:"), bottom_);
        marginForm->addRow(QStringLiteral("左:"), left_);
        marginForm->addRow(QStringLiteral("右:"), right_);
        marginForm->addRow(QStringLiteral("页眉:"), header_);
        marginForm->addRow(QStringLiteral("页脚:"), footer_);
        grid->addWidget(marginBox, 0, 1);

        auto* backBox = new QGroupBox(QStringLiteral("页面背景"), this);
        auto* backForm = new QFormLayout(backBox);
        colorRadio_ = new QRadioButton(QStringLiteral("&Y.颜色"), backBox);
        pictureRadio_ = new QRadioButton(QStringLiteral("&P.图片"), backBox);
        auto* colour = new QPushButton(QStringLiteral("..."), backBox);
        mode_ = new QComboBox(backBox);
        mode_->addItems(PageSetupData::PictureModes());
        // Combo entries are offset by one from pictureMode, so -1 (no picture) selects entry 0.
        mode_->setCurrentIndex(data_.pictureMode + 1);
        (data_.useColor ? colorRadio_ : pictureRadio_)->setChecked(true);
        backForm->addRow(colorRadio_, colour);
        backForm->addRow(pictureRadio_, mode_);
        grid->addWidget(backBox, 1, 0);

        auto* columnBox = new QGroupBox(QStringLiteral("页面分栏"), this);
        auto* columnForm = new QFormLayout(columnBox);
        columns_ = Spin(1, 5, data_.columns);
        gap_ = Spin(0, 50, data_.gapMm);
        columnForm->addRow(QStringLiteral("栏数:"), columns_);
        columnForm->addRow(QStringLiteral("间距:"), gap_);
        rules_ = new QCheckBox(QStringLiteral("绘制行线"), columnBox);
        rules_->setChecked(data_.drawRules);
        auto* ruleColour = new QPushButton(QStringLiteral("行线颜色:"), columnBox);
        columnForm->addRow(rules_, ruleColour);
        grid->addWidget(columnBox, 1, 1);

        // The preview spans both rows of the third grid column, to the right of the four group
        // boxes.
        preview_ = new SheetPreview(data_, this);
        grid->addWidget(preview_, 0, 2, 2, 1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        grid->addWidget(buttons, 2, 0, 1, 3);

        // Choosing a paper row sets the size from the table. activated fires only on user choice,
        // so the setCurrentIndex calls elsewhere do not come back here.
        connect(paper_, &QComboBox::activated, this, [this](int row) {
            data_.ChoosePaper(row);
            // Without the blockers, the first setValue would run the size handler below with one
            // new and one stale value. SetSize would then receive a mixed size.
            const QSignalBlocker a(width_), b(height_);
            width_->setValue(data_.widthMm);
            height_->setValue(data_.heightMm);
            Changed();
        });
        for (QSpinBox* spin : {width_, height_})
            connect(spin, &QSpinBox::valueChanged, this, [this] {
                // SetSize takes both boxes together and updates paperRow. The combo follows,
                // showing the custom row when the size matches no table entry.
                data_.SetSize(width_->value(), height_->value());
                paper_->setCurrentIndex(data_.paperRow);
                Changed();
            });
        // The margin, column and gap boxes feed only Changed, which copies every one of them into
        // data_.
        for (QSpinBox* spin : {top_, bottom_, left_, right_, header_, footer_, columns_, gap_})
            connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
        // Only the portrait button is connected. In the auto-exclusive pair, checking landscape
        // unchecks portrait, which fires this handler too.
        connect(portrait_, &QRadioButton::toggled, this, [this] { Changed(); });
        connect(colour, &QPushButton::clicked, this, [this] {
            // The colour dialog starts from the low 24 bits of backColor.
            const QColor c = QColorDialog::getColor(ToQColor(data_.backColor & 0xFFFFFF), this);
            // An invalid colour means the dialog was cancelled, so the colour and radio stay as
            // they were.
            if (!c.isValid())
                return;
            data_.backColor = FromQColor(c);
            // Picking a colour also selects the colour background; Changed then stores useColor =
            // true.
            colorRadio_->setChecked(true);
            Changed();
        });
        connect(ruleColour, &QPushButton::clicked, this, [this] {
            // The rule colour is written directly and Changed is not called, because the preview
            // draws no ruled lines.
            const QColor c = QColorDialog::getColor(ToQColor(data_.ruleColor), this);
            if (c.isValid())
                data_.ruleColor = FromQColor(c);
        });
        connect(mode_, &QComboBox::activated, this, [this](int index) { ChooseMode(index); });
        // The colour radio's toggled also fires when the picture radio is checked, so one
        // connection covers both buttons.
        connect(colorRadio_, &QRadioButton::toggled, this, [this] { Changed(); });
    }

    void accept() override
    {
        // Widget values are copied once more before Check runs, so it sees what is on screen.
        Changed();
        if (const auto message = data_.Check()) {
            // When Check reports a message, the warning is shown and the dialog stays open for
            // correction.
            ShowMessage(*message, ComponentCaption(), PromptIcon::Warning);
            return;
        }
        QDialog::accept();
    }

private:
    // Each box is created with the dialog as its parent; its label and place come from the form
    // rows.
    QSpinBox* Spin(int low, int high, int value)
    {
        auto* spin = new QSpinBox(this);
        spin->setRange(low, high);
        spin->setValue(std::clamp(value, low, high));
        return spin;
    }

    // "无" drops the picture; another entry asks for one when none is held
    // (cancel goes back to the colour).
    void ChooseMode(int index)
    {
        // Entry 0 drops the picture and sets pictureMode -1, which the preview treats as having no
        // picture.
        if (index == 0) {
            data_.picture.reset();
            data_.pictureMode = -1;
            colorRadio_->setChecked(true);
        } else {
            // A file is asked for only when no picture is held. A held picture is kept when
            // switching between the other modes.
            if (!data_.picture) {
                QtDocumentDialogs files;
                const std::optional<QString> path = files.GetOpenPath(QString::fromUtf8(kPictureFilter));
                // A cancelled file dialog and a failed load both leave loaded null.
                std::unique_ptr<CImage> loaded = path ? LoadPicture(*path) : nullptr;
                if (!loaded) {
                    // setCurrentIndex does not emit activated, so resetting the combo to entry 0
                    // does not call ChooseMode again.
                    mode_->setCurrentIndex(0);
                    colorRadio_->setChecked(true);
                    Changed();
                    return;
                }
                data_.picture = std::move(loaded);
            }
            // Entries after the first map to pictureMode 0, 1, 2 and so on, matching the cases in
            // SheetPreview.
            data_.pictureMode = index - 1;
            pictureRadio_->setChecked(true);
        }
        Changed();
    }

    // Changed copies the widgets that have no handler of their own into data_, then repaints the
    // preview. Paper size, colours and picture are written by their handlers instead.
    void Changed()
    {
        data_.orientation = portrait_->isChecked() ? 1 : 2;
        data_.topMm = top_->value();
        data_.bottomMm = bottom_->value();
        data_.leftMm = left_->value();
        data_.rightMm = right_->value();
        data_.headerMm = header_->value();
        data_.footerMm = footer_->value();
        data_.columns = columns_->value();
        data_.gapMm = gap_->value();
        data_.drawRules = rules_->isChecked();
        data_.useColor = colorRadio_->isChecked();
        preview_->update();
    }

    PageSetupData& data_;
    QComboBox* paper_;
    QSpinBox *width_, *height_, *top_, *bottom_, *left_, *right_, *header_, *footer_, *columns_, *gap_;
    QRadioButton* portrait_;
    QRadioButton* colorRadio_;
    QRadioButton* pictureRadio_;
    QComboBox* mode_;
    QCheckBox* rules_;
    SheetPreview* preview_;
};

} // namespace

// The dialog edits a copy. The caller's data changes only on OK, after accept's Check has passed;
// Cancel leaves it untouched.
bool RunPageSetupDialog(PageSetupData& data)
{
    PageSetupData edited = data;
    PageSetupDialog dialog(edited);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data = edited;
    return true;
}

} // namespace lanmo
