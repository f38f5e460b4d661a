#pragma once

// Every event and reply record of the chat service.

#include "ChatV2/Events/ChatEvents.h"
#include "ChatV2/Events/EventBase.h"
#include "ChatV2/Events/GroupEvents.h"
#include "ChatV2/Events/MessageEvents.h"
#include "ChatV2/Events/ReplyEvents.h"
