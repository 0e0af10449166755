#include "app/Unit1.h"

#include <QFont>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <limits>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/PublisherAddress.h"
#include "common/Errors.h"
#include "ui_Unit1.h"

namespace marvessa {

QString ProductTitle;
QString ProductCode;

namespace {

// "宋体" is rarely installed outside Windows; the fallbacks are Song-style CJK
// faces Debian ships, so captions render as Chinese rather than boxes.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    return font;
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TForm1>()),
      m_dialogs(dialogs) {
    setFont(WindowFont());
    m_ui->setupUi(this);
    // uic creates the pages without a parent; under a style sheet they and
    // their controls keep the application font when they join the page
    // control, so every control gets the window's font itself.
    for (QWidget* control : findChildren<QWidget*>()) control->setFont(font());
    // Lets a theme's style sheet paint the window's button-face background.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedSize(692, 485);
    // Edits hold as much as the user pastes; QLineEdit would cut at 32767.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    m_ui->Label1->setText(PublisherHost(PublisherAddress()));
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::connectHandlers() {
    const auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    Ui::TForm1& ui = *m_ui;
    onClick(ui.Button1, &TForm1::Button1Click);
    onClick(ui.Button2, &TForm1::Button2Click);
    onClick(ui.Button3, &TForm1::Button3Click);
    onClick(ui.Button4, &TForm1::Button4Click);
    onClick(ui.Button27, &TForm1::Button27Click);
    onClick(ui.Button28, &TForm1::Button28Click);
    onClick(ui.Button23, &TForm1::Button23Click);
    onClick(ui.Button24, &TForm1::Button24Click);
    onClick(ui.Button7, &TForm1::Button7Click);
    onClick(ui.Button8, &TForm1::Button8Click);
    onClick(ui.Button5, &TForm1::Button5Click);
    onClick(ui.Button10, &TForm1::Button10Click);
    onClick(ui.Button9, &TForm1::Button9Click);
    onClick(ui.Button11, &TForm1::Button11Click);
    onClick(ui.Button12, &TForm1::Button12Click);
    onClick(ui.Button13, &TForm1::Button13Click);
    onClick(ui.Button14, &TForm1::Button14Click);
    onClick(ui.Button15, &TForm1::Button15Click);
    onClick(ui.Button16, &TForm1::Button16Click);
    onClick(ui.Button17, &TForm1::Button17Click);
    onClick(ui.Button26, &TForm1::Button26Click);
    onClick(ui.Button_Md5, &TForm1::Button_Md5Click);
    onClick(ui.Button_Md4, &TForm1::Button_Md4Click);
    onClick(ui.Button_sha1, &TForm1::Button_sha1Click);
    onClick(ui.Button18, &TForm1::Button18Click);
    onClick(ui.Button19, &TForm1::Button19Click);
    onClick(ui.Button21, &TForm1::Button21Click);
    onClick(ui.Button22, &TForm1::Button22Click);
    onClick(ui.Button20, &TForm1::Button20Click);
    onClick(ui.Button25, &TForm1::Button25Click);
    // textChanged, not textEdited: typing, pasting, undo and writes all count.
    connect(ui.Edit1_MD5, &QLineEdit::textChanged, this, &TForm1::Edit1_MD5Change);
}

void TForm1::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const OperationError& error) {
        m_dialogs.showError(ErrorBoxText(ToQString(error.message())));
    } catch (const std::exception& defect) {
        m_dialogs.showError(ErrorBoxText(QString::fromUtf8(defect.what())));
    }
}

void TForm1::FormCreate() {
    ProductCode = QStringLiteral("Tessaril");
    ProductTitle = QString::fromUtf8(kApplicationTitle);
    setWindowTitle(ProductTitle + m_ui->Edit_SoftVer->text());
}

void TForm1::showEvent(QShowEvent* event) {
    if (!m_centred && screen() != nullptr) {
        m_centred = true;
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameSize(),
                                 screen()->availableGeometry())
                 .topLeft());
    }
    QWidget::showEvent(event);
}

}  // namespace marvessa
