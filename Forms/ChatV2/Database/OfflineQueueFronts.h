#pragma once

// The fronts of the offline queue tables.

#include "Forms/ChatV2/Database/ForwardActionPayloadDbProvider.h"
#include "Forms/ChatV2/Database/OfflineChatCommandDbProvider.h"
#include "Forms/ChatV2/Database/OfflineDeleteMessageDbProvider.h"
#include "Forms/ChatV2/Database/OfflineEditMessageDbProvider.h"
#include "Forms/ChatV2/Database/OfflineQueueFront.h"
#include "Forms/ChatV2/Database/SendActionPayloadDbProvider.h"

using SendActionPayloadDbProviderAsync
    = ChatDatabase::OfflineQueueFront<SendActionPayloadDbProvider, SendActionPayload>;
using ForwardActionPayloadDbProviderAsync
    = ChatDatabase::OfflineQueueFront<ForwardActionPayloadDbProvider, ForwardActionPayload>;
using OfflineEditMessageDbProviderAsync
    = ChatDatabase::OfflineQueueFront<OfflineEditMessageDbProvider, EditMessageOfflineActionData>;
using OfflineDeleteMessageDbProviderAsync
    = ChatDatabase::OfflineQueueFront<OfflineDeleteMessageDbProvider, DeleteMessageOfflineActionData>;
using OfflineChatCommandDbProviderAsync
    = ChatDatabase::OfflineQueueFront<OfflineChatCommandDbProvider, ChatCommandOfflineActionData>;
