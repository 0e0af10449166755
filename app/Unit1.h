#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}

namespace marvessa {

class Dialogs;

// Set once by FormCreate; empty until then.
extern QString ProductTitle;
extern QString ProductCode;

// The one main window. Each slot is the handler of one control event and is
// named after it; the handlers live in app/tabs/, one file per group of tabs.
class TForm1 final : public QWidget {
    Q_OBJECT
  public:
    // Builds every control from Unit1.ui, then runs FormCreate.
    explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

  public slots:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    // DES and AES
    void Button3Click();
    void Button4Click();
    void Button27Click();
    void Button28Click();
    // Base64, URL, Unicode escapes
    void Button23Click();
    void Button24Click();
    void Button7Click();
    void Button8Click();
    void Button5Click();
    void Button10Click();
    // Simplified/traditional, reversal, letter case, pinyin
    void Button9Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    void Button16Click();
    void Button17Click();
    void Button26Click();
    // Digests
    void Edit1_MD5Change();
    void Button_Md5Click();
    void Button_Md4Click();
    void Button_sha1Click();
    // "其他"
    void Button18Click();
    void Button19Click();
    void Button21Click();
    void Button22Click();
    void Button20Click();
    void Button25Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void connectHandlers();
    // Runs one handler. An error ends it and is shown in the error box;
    // whatever it already wrote stays, and the window goes on.
    void runHandler(const std::function<void()>& handler);

    std::unique_ptr<Ui::TForm1> m_ui;
    Dialogs& m_dialogs;
    bool m_centred = false;
};

}  // namespace marvessa
