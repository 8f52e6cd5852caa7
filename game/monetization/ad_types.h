#pragma once
// The result code of every ad request and the game's ad kinds, shared by the screens, the ad facade
// and its adapters.

enum class AdEvent {
  Fail = -1,
  Load = 0,
  Offer = 1,
  Show = 2,
  Success = 3,
  Click = 4,
  Close = 5,
  Cancel = 6,
  NotInternet = 7,
  NotAvailable = 8,
  NotTimeToShow = 9,
};

enum class AdType { Interstitial = 0, VideoReward = 1, Banner = 2 };
