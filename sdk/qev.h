#pragma once
// The QEV SDK for a game: link qev::sdk and include this header. Put a QEVCore on an object of the
// first scene (or make one, see README), set its appId, call Init() and run frames; log events with
// QEVAnalytics (or raw events with AddLogRequestToQueue); user properties, server time, the update
// check and gift codes go through QEVUser, QEVTime, QEVApp and ValidatorGiftCode. The backend's
// hosts are build settings (QEV_HOST_*). The engine pieces a game drives the SDK with come along:
// the main thread, objects, the frame loop and the app's identity and data folder.

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread.h"
#include "sdk/analytics/event_type.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/apps/qev_app.h"
#include "sdk/core/qev_client.h"
#include "sdk/core/qev_core.h"
#include "sdk/events/qev_event_progress.h"
#include "sdk/events/qev_event_timeline.h"
#include "sdk/events/qev_leaderboad_season.h"
#include "sdk/events/qev_leaderboard.h"
#include "sdk/mails/qev_mail_box.h"
#include "sdk/models/environment.h"
#include "sdk/models/event_item.h"
#include "sdk/models/parameter.h"
#include "sdk/utilities/constants.h"
#include "sdk/users/qev_user.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/qev_time.h"
#include "sdk/validator/validator_gift_code.h"
