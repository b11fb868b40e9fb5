#pragma once

#include "atfx/Vocabulary.h"
#include "util/binaryfiles/BinType.h"

#include <optional>

/// The four vocabularies in which a document names types, and the store's codes for them. Names ignore case unless
/// stated. A name that is answered is a literal, so its `data()` ends with a NUL; a type without one gives "".
namespace ATFX {

/// The DataType enumeration of ASAM ODS.
enum class DataType : uint32_t {
    Unknown = 0,
    String,
    Short,
    Float,
    Boolean,
    Byte,
    Long,
    Double,
    LongLong,
    Id,
    Date,
    ByteStr,
    Blob,
    Complex,
    DComplex,
    StringSequence,
    ShortSequence,
    FloatSequence,
    BooleanSequence,
    ByteSequence,
    LongSequence,
    DoubleSequence,
    LongLongSequence,
    ComplexSequence,
    DComplexSequence,
    IdSequence,
    DateSequence,
    ByteStrSequence,
    ExternalReference,
    ExternalReferenceSequence,
    Enum,
    EnumSequence,
};

// In the application model: "DT_LONG", "DS_DOUBLE".
WideView dataTypeName(DataType type);
DataType dataTypeFromName(WideView name);
/// The "DT_" twin of a "DS_" name, with strings for external references. Any other text comes back unchanged.
StringBase dataTypeScalarName(WideView name);
bool isSequenceDataType(DataType type);
bool isComplexDataType(DataType type);
/// The type of one element of a "DS_" type; any other type is its own.
DataType scalarDataType(DataType type);
DataTypeCode valueCodeFromDataType(DataType type);
DataType dataTypeFromValueCode(DataTypeCode code, bool sequence);
/// Booleans come out as enumerations, and complex numbers as sequences of reals.
DataType attributeDataType(IAttributeKx& attribute);

// The values of a local column: "A_FLOAT64". Names that were never or are no longer valid are read, and logged.
WideView valuesElementName(DataType type);
DataType valuesTypeFromName(WideView name, ILog& log);

// The values in a component file: "ieeefloat8_beo". A name that is no typespec is logged.
struct Typespec {
    DataTypeCode code = DataTypeCode::Unknown;
    bool littleEndian = true;
};
WideView typespecName(DataType type);
Typespec typespecFromName(WideView name, ILog& log);

// Instance attributes: "inst_attr_int32". These compare exactly.
WideView instAttrName(DataTypeCode code);
DataTypeCode instAttrTypeFromName(WideView name);

// Both throw `WrongDataType` for a type that the other side lacks. `Unknown` and references have no binary form.
DataTypeCode binTypeToValueCode(ov::util::file::bin::BinType type);
std::optional<ov::util::file::bin::BinType> valueCodeToBinType(DataTypeCode code);

} // namespace ATFX
