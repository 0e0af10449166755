#pragma once

#include <QString>

namespace marvessa {

// Scheme and host of the publisher's web page, set at build time.
QString PublisherAddress();

// The page "软件更新" opens: "<publisher>/?v=<product code><version>", with no
// escaping, as both parts hold only letters, digits and dots.
QString UpdateAddress(const QString& publisher, const QString& productCode, const QString& version);

// The publisher address without its scheme, as the About tab shows it.
QString PublisherHost(const QString& publisher);

}  // namespace marvessa
