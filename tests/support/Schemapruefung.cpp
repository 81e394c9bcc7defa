/*
 * Validates XML against XSD files with libxml2, collecting each error as "line N: message". Parsed
 * schemas stay in a per-program cache; SchemaDatei builds the path of a SEPA message's schema
 * under the source tree.
 */
#include "Schemapruefung.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <map>
#include <memory>

namespace {

struct SchemaFreigabe {
    void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
using SchemaZeiger = std::unique_ptr<xmlSchema, SchemaFreigabe>;

void fehlerSammeln(void* ziel, xmlErrorPtr fehler) {
    static_cast<QStringList*>(ziel)->append(QStringLiteral("line %1: %2")
                                                .arg(fehler->line)
                                                .arg(QString::fromUtf8(fehler->message).trimmed()));
}

// Parsing the larger schemas takes a while; each is read once per test program.
xmlSchema* schema(const QString& datei, QStringList& fehler) {
    // Only parsed schemas enter the cache; a file that fails is parsed again on each call, and its
    // parser errors go into that caller's list.
    static std::map<QString, SchemaZeiger> gelesen;
    auto it = gelesen.find(datei);
    if (it != gelesen.end())
        return it->second.get();
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(datei.toLocal8Bit().constData());
    xmlSchemaSetParserStructuredErrors(parser, fehlerSammeln, &fehler);
    xmlSchema* s = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!s)
        return nullptr;
    return gelesen.emplace(datei, SchemaZeiger(s)).first->second.get();
}

} // namespace

QString SchemaDatei(SEPAFormat format, SEPAArt art) {
    // GBIC_4 schemas carry a "_GBIC_4" suffix before ".xsd"; every other format uses the plain
    // message name.
    return QStringLiteral(KIVO_QUELL_DIR "/tests/payments/daten/schemas/") +
           SEPANachricht(format, art) +
           (format == SEPAFormat::GBIC_4 ? QStringLiteral("_GBIC_4.xsd") : QStringLiteral(".xsd"));
}

// An empty list means the document is valid.
QStringList SchemaFehler(const QByteArray& xml, const QString& schemaDatei) {
    QStringList fehler;
    xmlSchema* s = schema(schemaDatei, fehler);
    if (!s)
        return fehler << QStringLiteral("schema %1 unreadable").arg(schemaDatei);
    xmlDoc* dokument =
        xmlReadMemory(xml.constData(), int(xml.size()), "sepa.xml", nullptr, XML_PARSE_NONET);
    if (!dokument)
        return fehler << QStringLiteral("not well-formed XML");
    xmlSchemaValidCtxt* pruefer = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(pruefer, fehlerSammeln, &fehler);
    // A failed validation that reported no message still yields one entry, so a failure never
    // comes back as an empty list.
    if (xmlSchemaValidateDoc(pruefer, dokument) != 0 && fehler.isEmpty())
        fehler << QStringLiteral("invalid");
    xmlSchemaFreeValidCtxt(pruefer);
    xmlFreeDoc(dokument);
    return fehler;
}
