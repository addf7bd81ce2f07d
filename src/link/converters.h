// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the model's value texts and the scanner's command
// fields, both ways. Pure functions.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/data/records.h"
#include "model/data/scanner_model.h"

namespace kav {

// --- Reading: scanner reply -> model texts ---

// Label of the scanner list for the type word of a SIN reply.
QString type_label_for_word(const QString& word);
// System type code (sysdata field 10) for a type word; unknown words give "0".
QString type_code_for_word(const QString& word);
// System class (sysdata field 11) for a type word.
QString class_for_word(const QString& word);
// 1 for a trunk system, 0 for "CNV" and "RACE".
int kind_for_word(const QString& word);

// "0" -> "Off", "1" -> "On", anything else as received.
QString on_off(const QString& v);
// Eight wire digits -> IIII.DDDD.
QString frequency_from_wire(const QString& digits);
// Step code of a CIN reply -> step text.
QString step_text(const QString& code);
// Group quick key of a GIN reply -> group record field 3.
QString group_qkey_from_scanner(const QString& r3);
// System quick key of a SIN reply -> system record field 2.
QString system_qkey_from_scanner(const QString& r3);

// The channel store line of a CIN reply (12 values) and of a TIN reply (7 values).
QString channel_line_from_reply(const QString& reply);
QString id_line_from_reply(const QString& reply);
// The line of a group without channels.
QString empty_channel_line(bool trunk);

// Grid rows of a group read with `count` lines (10, 20 ... 200).
int grid_rows_for(int count);

// --- Sending: model texts -> scanner fields ---

// Upload list label of a type code.
QString type_label_for_code(const QString& code);
// Type word of "CSY," for a type code; unknown codes give "CNV".
QString type_word_for_code(const QString& code);
// Type codes "0" and "12" have conventional groups.
bool conventional_code(const QString& code);

// Step text -> step code; anything unknown 0.
int step_code(const QString& text);
// The step code after the frequency rules, for a normalised frequency IIII.DDDD.
int step_for_frequency(const QString& frequency, int code);

// The values after "CIN,<index>," for a conventional or race channel line;
// empty when the line is not sent.
QString convert_channel(const QString& line);
// The values after "TIN,<index>," for a trunk line; empty when not sent.
QString convert_id(const QString& line);

QString system_qkey_to_scanner(const QString& field2, const QString& type_code);
QString group_qkey_to_scanner(const QString& field3);

QString sin_command(int index, const system_record& sys);
QString gin_command(int index, const group_record& group);
QString qgl_command(int index, const QString& enabled_keys);
QString qsl_command(const QString& status);

// --- Upload list and name matching ---

struct upload_entry {
  int slot = 0;
  int position = 0;  // place in the browser's system list, from 0
  QString name, type, qkey, qkey2;
};
// One entry per system of the register that has a name, in register order.
std::vector<upload_entry> upload_entries(const scanner_model& model);
upload_entry make_upload_entry(int slot, int position, const system_record& sys);

}  // namespace kav
