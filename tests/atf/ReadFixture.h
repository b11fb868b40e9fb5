/*
 * Runs the ATF reader on text built from small snippets and keeps the status, the log and the
 * printed traces of that run. A read makes a new store, writes the text to the temporary folder
 * and fills `log` and `traces`; the lookups then search that store. So a test reads first and
 * looks up afterwards, and references from one read end with the next, which replaces the store.
 */
#pragma once

#include "atf/AtfReader.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace Kestrix::atf {

/// Reads small ATF texts into a fresh store, and keeps the log and the traces.
class ReadFixture : public testing::Test {
protected:
    // A status that the reader throws comes back like one that it returns, so tests compare both
    // in the same way.
    cErrCodeKx ReadFile(const std::string& text, ReadMode mode = ReadMode::LogAndLinkHierarchy)
    {
        model = CreateStructure();
        const std::u16string path = folder.Write("run.atf", text);
        testing::internal::CaptureStdout();
        cErrCodeKx code = cErrCodeKx::Ok;
        try {
            code = ReadAtfFile(*model, path, mode, folder.WidePath("run.log"));
        } catch (cErrCodeKx thrown) {
            code = thrown;
        }
        traces = testing::internal::GetCapturedStdout();
        // A mode without a log leaves no file, which counts as an empty log.
        log = folder.Exists("run.log") ? folder.Read("run.log") : "";
        // Expectations can then spell a line end as a plain line feed.
        std::erase(log, '\r');
        return code;
    }

    cErrCodeKx Read(const std::string& body, const std::string& version = "V1.4")
    {
        return ReadFile("ATF_FILE " + version + ";\n" + body + "\nATF_END;\n");
    }

    /// Whether the text is accepted without any error.
    testing::AssertionResult ReadsCleanly(const std::string& body, const std::string& version = "V1.4")
    {
        // The status alone is not enough, as a read that logged errors can also return Ok.
        if (Read(body, version) == cErrCodeKx::Ok && log.find("read successfully") != std::string::npos)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << log;
    }

    /// An element with an id, a name and these attribute statements.
    static std::string Element(const std::string& name, const std::string& base, const std::string& attributes = "")
    {
        return "APPLELEM " + name + ", BASETYPE " + base + "\n APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG;\n" +
               " APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;\n" + attributes + "\nENDAPPLELEM;\n";
    }

    static std::string Instance(const std::string& element, const std::string& assignments)
    {
        return "INSTELEM " + element + "\n " + assignments + "\nENDINSTELEM;\n";
    }

    ToEntityKx& Entity(WideView name) const { return Present(model->FindEntityByName(name)); }
    ToAttributeKx& Attribute(WideView entity, WideView name) const
    {
        return Present(Entity(entity).FindStoredAttribute(name));
    }
    // Instances, like the positions of values, count from 1.
    ToInstKx& Record(WideView entity, int32_t index = 1) const { return Present(Entity(entity).GetInstance(index)); }
    static ToInstKx& Target(const ToInstKx& record, WideView attribute, int32_t position = 1)
    {
        // An undefined reference becomes null and so ends in the exception of `Present`.
        return Present(record.Value<ToInstKx*>(attribute, position).value_or(nullptr));
    }

    /// One for each position, with nothing for an undefined one.
    template <class T>
    static std::vector<std::optional<T>> Values(const ToInstKx& record, WideView attribute)
    {
        std::vector<std::optional<T>> values;
        // The length is taken from the record, so an attribute without values gives an empty
        // vector.
        for (int32_t position = 1; position <= record.GetLength(attribute); ++position)
            values.push_back(record.Value<T>(attribute, position));
        return values;
    }

    /// As Windows-1252, so that it compares with its case.
    static std::string Text(const ToInstKx& record, WideView attribute, int32_t position = 1)
    {
        const StringBase text = record.Value<StringBase>(attribute, position).value_or(u"(undefined)");
        return std::string(NarrowStringBase(text.view()).view());
    }

    test::TempFolder folder;
    std::unique_ptr<ToStructureKx> model;
    std::string log;
    std::string traces;

private:
    template <class T>
    static T& Present(T* object)
    {
        // Throwing ends the test with a message, where a null reference would be undefined
        // behaviour.
        if (!object)
            throw std::runtime_error("not in the store");
        return *object;
    }
};

} // namespace Kestrix::atf
