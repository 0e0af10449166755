#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string_view>

#include "encodings/BinaryText.h"
#include "operations/Operation.h"

namespace Ui {
class StandardCipherTab;
}

namespace marvessa {

class BackgroundJobs;
class Dialogs;

// The tab "标准加密": the standard ciphers with every mode, padding and key
// format, the passphrase derivations, presets for the common peers, and an
// error line that names what is wrong. Each button reads the controls, runs
// one operation and writes the other memo; the file buttons encrypt or
// decrypt one file into another.
class StandardCipherTab : public QWidget {
    Q_OBJECT

  public:
    StandardCipherTab(Dialogs& dialogs, BackgroundJobs& jobs, QWidget* parent = nullptr);
    ~StandardCipherTab() override;

  private:
    void applyPreset(int index);
    void cipherChanged();
    void showByteCounts();
    void encrypt();
    void decrypt();
    void listPaddings();
    void derivationChanged();
    void cipherFile(bool encrypting);
    void showError(const QString& message);
    void showNote(const QString& message);
    OperationOptions readOptions() const;
    void run(const Operation& operation, bool encrypting);
    // The ciphertext's format for decrypting: hex when the user chose hex
    // output or the text is hex with a typo in it, else recognised.
    std::optional<BinaryTextInput> ciphertextInput(std::u16string_view ciphertext) const;

    std::unique_ptr<Ui::StandardCipherTab> m_ui;
    Dialogs& m_dialogs;
    BackgroundJobs& m_jobs;
    // The padding chosen before a cipher without padding forced "none".
    QString m_padding = QStringLiteral("pkcs7");
    // The message line shows what is wrong with the key or IV field.
    bool m_fieldError = false;
};

}  // namespace marvessa
