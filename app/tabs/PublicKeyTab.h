#pragma once

#include <QWidget>

#include <memory>

#include "operations/Operation.h"

namespace Ui {
class PublicKeyTab;
}

namespace marvessa {

// The tab "非对称加密": SM2 and RSA key pairs made into the two key boxes in
// the chosen format, encryption and decryption with the SM2 layouts and the
// RSA paddings, signing and a verdict line for verifying. Each button reads
// the controls, runs one operation and writes one box.
class PublicKeyTab : public QWidget {
    Q_OBJECT

  public:
    explicit PublicKeyTab(QWidget* parent = nullptr);
    ~PublicKeyTab() override;

  private:
    void algorithmChanged();
    void generateKeys();
    void encrypt();
    void decrypt();
    void sign();
    void verify();
    OperationOptions readOptions() const;
    // Runs the operation on the text and answers its result; a failure is
    // shown on the message line and answers nothing.
    std::optional<std::u16string> run(const Operation& operation, std::u16string_view text,
                                      const OperationOptions& options);
    void showError(const QString& message);
    void showVerdict(const QString& verdict, bool good);

    std::unique_ptr<Ui::PublicKeyTab> m_ui;
};

}  // namespace marvessa
