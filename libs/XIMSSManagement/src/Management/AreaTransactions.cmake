# XIMSS messages and transactions: the message bases and request writer, the
# incoming-message registry, the transaction base, its error record and the
# catalogue of requests and incoming messages.
#
# Stand-ins (smallest forms of classes that other subsystems own, kept here
# until those subsystems provide them): Agent/XIMSSAlert, Agent/XIMSSKnownValues.
maerlune_core_area(XIMSSTransactions
    SOURCES
        Transactions/Badge.h
        Transactions/MessageBase.h Transactions/MessageBase.cpp
        Transactions/OutMessageBase.h Transactions/OutMessageBase.cpp
        Transactions/InMessageBase.h Transactions/InMessageBase.cpp
        Transactions/InMessageFactory.h
        Transactions/InMessageStorage.h Transactions/InMessageStorage.tpp Transactions/InMessageStorage.cpp
        Transactions/XmlElementWriter.h Transactions/XmlElementWriter.cpp
        Transactions/XimssXmlIO.h Transactions/XimssXmlIO.cpp
        Transactions/XmlNodeUtils.h Transactions/XmlNodeUtils.cpp
        Transactions/XimssSerializableObject.h Transactions/XimssSerializableObject.cpp
        Transactions/Transaction.h Transactions/Transaction.cpp
        Transactions/TransactionErrorInfo.h Transactions/TransactionErrorInfo.cpp
        Transactions/XimssOperationException.h Transactions/XimssOperationException.cpp
        Transactions/CommonInMessages.h Transactions/CommonInMessages.cpp
        Agent/XIMSSAlert.h Agent/XIMSSAlert.cpp
        Agent/XIMSSKnownValues.h Agent/XIMSSKnownValues.cpp
    PUBLIC_DEPS
        Maerlune::xmlParser Maerlune::XIMSSLogging Maerlune::LibAssertion Qt5::Xml
        Maerlune::XIMSSSession Maerlune::XIMSSDateUtils)
