#pragma once

#include <QWidget>

#include <memory>

#include "operations/Operation.h"

namespace Ui {
class StandardCipherTab;
}

namespace marvessa {

// The tab "标准加密": the standard ciphers with every mode, padding and key
// format, presets for the common peers, and an error line that names what
// is wrong. Each button reads the controls, runs one operation and writes
// the other memo.
class StandardCipherTab : public QWidget {
    Q_OBJECT

  public:
    explicit StandardCipherTab(QWidget* parent = nullptr);
    ~StandardCipherTab() override;

  private:
    void applyPreset(int index);
    void cipherChanged();
    void showByteCounts();
    void encrypt();
    void decrypt();
    void listPaddings();
    void showError(const QString& message);
    void showNote(const QString& message);
    OperationOptions readOptions() const;
    void run(const Operation& operation, bool encrypting);

    std::unique_ptr<Ui::StandardCipherTab> m_ui;
};

}  // namespace marvessa
