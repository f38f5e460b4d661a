/*
 * Keeps delivered elements under their sequence number until that number or a higher one is
 * acknowledged; the next delivery repeats what is left, ahead of newly queued elements, under its
 * own number.
 */
#include "XimssTestServer/Session.h"

namespace XimssTest {

void Session::acknowledge(int ackSeq)
{
    while (!unacknowledged.isEmpty() && unacknowledged.firstKey() <= ackSeq) {
        unacknowledged.erase(unacknowledged.begin());
    }
}

QVector<XmlElement> Session::takeDelivery(int seq)
{
    QVector<XmlElement> batch;
    for (const QVector<XmlElement>& kept : qAsConst(unacknowledged)) {
        batch += kept;
    }
    batch += queued;
    unacknowledged.clear();
    queued.clear();
    if (!batch.isEmpty()) {
        unacknowledged.insert(seq, batch);
    }
    return batch;
}

} // namespace XimssTest
