// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every interval and pause of the scanner protocol, in milliseconds. A
// scanner always gets the defaults; tests may shrink them, and kavctl does
// for the simulator when asked to (--timing fast).
namespace kav {

struct link_timing {
  // Command timers of the event-driven requests.
  int system_request = 10;  // next "SIN, "
  int group_request = 10;   // next "GIN, ", "CIN, ", "TIN, "
  int tfq_request = 10;     // next "TFQ, "
  int qgl_request = 50;     // quick-key status of one system
  int read_queue = 250;     // next system of a read
  int delete_queue = 100;   // next system to delete
  int close_delay = 1000;   // closing after a read or send
  int connect_delay = 500;  // connect after opening

  int watchdog = 5000;        // no reply to an event-driven request
  int assembly_limit = 6000;  // a reply that started but never ends ("loop timeout")

  // Queries: send, pause, take what arrived.
  int mdl_query = 1000;
  int ver_query = 500;
  int program_pause = 300;    // after "KEY,H,P", "PRG", single-value queries
  int trunk_gin_query = 400;  // the group holding a trunk system's frequency list
  int qsl_query = 500;
  int epg_pause = 300;
  int detect_pause = 200;    // each "MDL" of a detection probe
  int settings_pause = 200;  // connection check of the settings windows

  // Send and wait limits.
  int csy_wait = 8000;
  int agc_wait = 6000;
  int read_timeout = 6000;  // set and append commands of a send (from the setting)
  int group_create_pause = 1000;

  // Scanner-wide settings, lockouts and quick keys.
  int short_pause = 100;        // after "OMS,", "BLT,", "BSV,", "KBP,", "PRI,"; around the last "EPG"
  int lockout_start = 1000;     // after "GLF,START"
  int lockout_gap = 250;        // before each "GLF"
  int lockout_limit = 10000;    // the reply to one "GLF"
  int lockout_pause = 300;      // after each "ULF," and "LOF,"
  int qsl_send_pause = 500;     // after the "QSL" with the ten blocks
  int wide_reply_limit = 1000;  // how long a late reply to one of these commands is still awaited

  int max_pause = 5000;  // a longer pause is cut to this

  bool operator==(const link_timing&) const = default;

  // All intervals zero except the limits that end a wait for an absent reply,
  // which are kept short but positive so a silent scanner still fails.
  static link_timing zero() {
    link_timing t;
    t.system_request = t.group_request = t.tfq_request = t.qgl_request = 0;
    t.read_queue = t.delete_queue = t.close_delay = t.connect_delay = 0;
    t.mdl_query = t.ver_query = t.program_pause = t.trunk_gin_query = t.qsl_query = 0;
    t.epg_pause = t.detect_pause = t.settings_pause = t.group_create_pause = 0;
    t.short_pause = t.lockout_start = t.lockout_gap = t.lockout_pause = t.qsl_send_pause = 0;
    t.lockout_limit = 200;
    t.wide_reply_limit = 50;
    return t;
  }

  // For the simulator answering at once (not slowed with --delay): the pauses
  // that give a reply time to arrive keep a margin a busy machine still meets,
  // the pure waits go, and every limit for an absent reply stays.
  static link_timing simulator() {
    link_timing t;
    t.connect_delay = 0;
    t.mdl_query = 300;
    t.detect_pause = 150;
    t.ver_query = 200;
    t.program_pause = 150;
    t.qsl_query = 200;
    t.trunk_gin_query = 200;
    t.epg_pause = 30;
    t.read_queue = 20;
    t.delete_queue = 20;
    t.close_delay = 20;
    t.group_create_pause = 0;
    t.settings_pause = 100;
    t.short_pause = 30;
    t.lockout_start = 150;
    t.lockout_gap = 10;
    t.lockout_pause = 10;
    t.qsl_send_pause = 10;
    return t;
  }
};

// The read time-out setting in seconds: accepted when above 2 and below 30, else 8 s.
inline int read_timeout_ms(int seconds) { return (seconds > 2 && seconds < 30 ? seconds : 8) * 1000; }

}  // namespace kav
