#pragma once

#include "Sepa.h"

#include <QByteArray>
#include <QStringList>

// The schema a SEPA file of this kind and format must satisfy, from the tests' data folder.
QString SchemaDatei(SEPAFormat format, SEPAArt art);

// Every complaint of libxml2 about the document against the schema; empty when it is valid.
QStringList SchemaFehler(const QByteArray& xml, const QString& schemaDatei);
