#pragma once

#include "util/xml/EntityLengths.h"
#include "util/xml/FileSource.h"
#include "util/xml/Limits.h"

#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

namespace ov::util::xml {

/// Ends a parse that went beyond a bound, after the error handler has been told.
class LimitExceeded : public xercesc::SAXParseException {
public:
    using SAXParseException::SAXParseException;
};

/// The one set-up of every parser, DOM or SAX, with the rules that util/xml/Parse.h states. It serves one document.
template <class Parser>
class SafeParser : public Parser {
public:
    SafeParser()
    {
        security_.setEntityExpansionLimit(kMaxEntityExpansions);
        this->setSecurityManager(&security_);
        this->setXMLEntityResolver(&resolver_);
        this->setDisableDefaultEntityResolution(true);
        this->setLoadSchema(false);
        this->setLoadExternalDTD(false);
        // A validating parser fetches the external DTD whatever else it is told.
        this->setValidationScheme(Parser::Val_Never);
        this->setSkipDTDValidation(true);
        // Xerces-C stops expanding entities only by stopping the parse.
        this->setExitOnFirstFatalError(true);
    }

    void entityDecl(const xercesc::DTDEntityDecl& entity, bool parameterEntity, bool ignored) override
    {
        if (!ignored && !entities_.Declare(entity.getName(), StringBase(entity.getValue()), parameterEntity))
            Refuse(u"entity is too long, or refers to one that is not declared before it");
        Parser::entityDecl(entity, parameterEntity, ignored);
    }

    /// Nothing is validated against a DTD, and Xerces-C would print the content model by recursion.
    void elementDecl(const xercesc::DTDElementDecl&, bool) override {}

protected:
    [[noreturn]] void Refuse(const XMLCh* reason)
    {
        const xercesc::XMLScanner& scanner = Deref(this->getScanner());
        const LimitExceeded report(reason, *scanner.getLocator());
        if (xercesc::ErrorHandler* errors = this->getErrorHandler())
            errors->fatalError(report);
        throw report;
    }

    SchemaFolderResolver resolver_;

private:
    // The two kinds of parser hand out their scanner differently.
    static const xercesc::XMLScanner& Deref(const xercesc::XMLScanner& scanner) { return scanner; }
    static const xercesc::XMLScanner& Deref(const xercesc::XMLScanner* scanner) { return *scanner; }

    xercesc::SecurityManager security_;
    EntityLengths entities_;
};

class SaxParser : public SafeParser<xercesc::SAXParser> {
public:
    /// Without a DTD handler the scanner would keep the declarations to itself.
    SaxParser() { setDTDHandler(&indifferent_); }

private:
    xercesc::HandlerBase indifferent_;
};

class DomParser : public SafeParser<xercesc::XercesDOMParser> {
public:
    DomParser() { setCreateEntityReferenceNodes(false); }

    /// From now on validates against this schema alone. False when it cannot be loaded.
    bool UseSchema(const StringBase& schemaPath);

    void startElement(const xercesc::XMLElementDecl& element, unsigned int uriId, const XMLCh* prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t attributeCount, bool empty,
                      bool root) override;
    void endElement(const xercesc::XMLElementDecl& element, unsigned int uriId, bool root,
                    const XMLCh* prefix) override;

private:
    size_t depth_ = 0;
};

} // namespace ov::util::xml
