#pragma once

#include <QWidget>

#include <memory>

#include "app/tabs/TabContext.h"
#include "operations/Operation.h"

namespace Ui {
class PublicKeyTab;
}

namespace marvessa {

// The tab "非对称加密": SM2 and RSA key pairs made into the two key boxes in
// the chosen format, encryption and decryption with the SM2 layouts and the
// RSA paddings, signing and a verdict line for verifying. Each button reads
// the controls, runs one operation (off the window's thread: an RSA key or a
// long message takes a while) and writes one box.
class PublicKeyTab : public QWidget {
    Q_OBJECT

  public:
    explicit PublicKeyTab(TabContext context, QWidget* parent = nullptr);
    ~PublicKeyTab() override;

  private:
    void algorithmChanged();
    void generateKeys();
    void encrypt();
    void decrypt();
    void sign();
    void verify();
    OperationOptions readOptions() const;
    // Runs the operation on the box's text into `target`; a failure is shown
    // on the message line and leaves the target as it was.
    void run(QWidget& button, const Operation& operation, const QWidget& source, QWidget& target,
             OperationOptions options);
    void showError(const QString& message);
    void showVerdict(const QString& verdict, bool good);

    std::unique_ptr<Ui::PublicKeyTab> m_ui;
    // Errors in the input go to the message line.
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
};

}  // namespace marvessa
