#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

/// A load with validation leaves the schema that it generated beside the file.
class SavedSchemaTest : public HostTest {
protected:
    // xmllint is a second validator, from packages.txt; `make` installs it.
    void SetUp() override { ASSERT_EQ(Shell("command -v xmllint").exitCode, 0) << "xmllint is not installed"; }

    /// Answers what the load logged.
    std::string LoadValidated(const std::string& name)
    {
        Load(name, {u"validate=yes", u"validatexsdfolder=" + StringBase(folder.WidePath())});
        return folder.Exists(name + ".log") ? LogText(folder, name + ".log") : "";
    }

    ShellResult Xmllint(const std::string& name) { return Shell("xmllint --noout --schema " + name + ".xsd " + name); }
};

TEST_F(SavedSchemaTest, OtherValidatorsAcceptIt)
{
    CopyExamples();
    folder.Write("bare.atf", "ATF_FILE V1.4;\nAPPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id;\nENDAPPLELEM;\n"
                             "ATF_END;\n");
    // Column values inline, and in a component file; and an empty list of instances.
    for (const char* example : {"engine.atfx", "vibration.atfx", "bare.atf"}) {
        for (const char16_t* components : {u"components=no", u"components=yes"}) {
            SCOPED_TRACE(example);
            SaveAs(*Load(example), "saved.atfx", {components});
            EXPECT_EQ(LoadValidated("saved.atfx"), "");
            const ShellResult checked = Xmllint("saved.atfx");
            EXPECT_EQ(checked.exitCode, 0) << checked.errors;
        }
    }
}

TEST_F(SavedSchemaTest, AnOlderTemplateInTheSchemaFolderIsMended)
{
    CopyExamples();
    ASSERT_EQ(LoadValidated("vibration.atfx"), "");
    // The values of a local column as the template once declared them.
    const std::string deterministic = R"(<xsd:sequence>
      <xsd:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
    </xsd:sequence>)";
    const std::string ambiguous = R"(<xsd:choice maxOccurs="unbounded">
      <xsd:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
      <xsd:element name="A_EXTERNALREFERENCE" type="t_externalreference"/>
      <xsd:element name="component" type="t_component"/>
    </xsd:choice>)";
    std::string text = folder.Read("Schema_Template.xsd");
    const size_t at = text.find(deterministic);
    ASSERT_NE(at, std::string::npos);
    folder.Write("Schema_Template.xsd", text.replace(at, deterministic.size(), ambiguous));

    EXPECT_EQ(LoadValidated("vibration.atfx"), "");
    const ShellResult checked = Xmllint("vibration.atfx");
    EXPECT_EQ(checked.exitCode, 0) << checked.errors;
}

} // namespace
} // namespace test
