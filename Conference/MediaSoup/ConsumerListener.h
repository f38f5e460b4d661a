#pragma once

#include "Conference/MediaSoup/mediasoupclient/Transport.h"

/// A producer's listener: only logs that its transport closed.
class ProducerListener : public mediasoupclient::Producer::Listener
{
public:
    void OnTransportClose(mediasoupclient::Producer* producer) override;
};

/// A consumer's listener: only logs that its transport closed.
class ConsumerListener : public mediasoupclient::Consumer::Listener
{
public:
    void OnTransportClose(mediasoupclient::Consumer* consumer) override;
};
