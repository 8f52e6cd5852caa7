#pragma once
// Small static helpers of the game: network reachability.

class Util {
 public:
  // Whether the platform reports any internet reachability (carrier data or local network). Logs
  // the answer every time; sends no request.
  static bool InternetConnection();
};
