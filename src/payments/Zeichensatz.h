#pragma once

#include <QString>

// Texts for bank files, reduced to the characters each format allows. Umlauts become Ae, Oe,
// Ue, ae, oe, ue, ss; other Latin letters lose their accents (é becomes e, Ø becomes O, æ
// becomes ae), so names stay readable instead of losing letters.

// Blank ' ( ) + , - . / 0-9 : ? A-Z a-z: the characters SEPA texts and identifiers may hold.
bool SEPAZeichen(QChar c);

// Keeps the SEPA characters, drops everything else, then cuts to
// maxLaenge characters unless maxLaenge is 0.
QString SEPATextBereinigen(const QString& text, int maxLaenge);

// Upper case, then keeps blank $ % & * + , - . / 0-9 A-Z and drops everything else.
QString DTAUSTextBereinigen(const QString& text);
