/*
 * Logs the closing of a producer's or consumer's transport; neither callback touches the object it
 * is given.
 */
#include "Conference/MediaSoup/ConsumerListener.h"

#include <QDebug>

void ProducerListener::OnTransportClose(mediasoupclient::Producer* producer)
{
    Q_UNUSED(producer)
    qInfo() << "Producers transport closed";
}

void ConsumerListener::OnTransportClose(mediasoupclient::Consumer* consumer)
{
    Q_UNUSED(consumer)
    qInfo() << "Consumers transport closed";
}
