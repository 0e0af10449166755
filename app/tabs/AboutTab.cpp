/*
 * Builds the page from its form and writes the host of the publisher's address into the label
 * once, at construction.
 */
#include "app/tabs/AboutTab.h"

#include "app/PublisherAddress.h"
#include "ui_AboutTab.h"

namespace marvessa {

AboutTab::AboutTab(TabContext, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::AboutTab>()) {
    m_ui->setupUi(this);
    m_ui->Label1->setText(PublisherHost(PublisherAddress()));
}

AboutTab::~AboutTab() = default;

}  // namespace marvessa
