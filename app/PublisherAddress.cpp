/*
 * Cuts and joins the publisher address as a plain string, with no URL parsing.
 */
#include "app/PublisherAddress.h"

namespace marvessa {

QString PublisherAddress() {
    return QStringLiteral(MARVESSA_PUBLISHER_ADDRESS);
}

QString UpdateAddress(const QString& publisher, const QString& productCode,
                      const QString& version) {
    QString base = publisher;
    // The joined part brings its own slash.
    if (base.endsWith(u'/')) base.chop(1);
    return base + QStringLiteral("/?v=") + productCode + version;
}

QString PublisherHost(const QString& publisher) {
    QString host = publisher;
    const qsizetype schemeEnd = host.indexOf(u"://");
    // Scheme first, or its "//" would pass for the path's start.
    if (schemeEnd >= 0) host.remove(0, schemeEnd + 3);
    const qsizetype pathStart = host.indexOf(u'/');
    if (pathStart >= 0) host.truncate(pathStart);
    return host;
}

}  // namespace marvessa
