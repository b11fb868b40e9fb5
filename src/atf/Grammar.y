// The syntax of ATF classic. The value of a token is its text.

%require "3.8"
%define api.pure full
%define api.prefix {atf}
%define api.token.prefix {TOKEN_}
%define api.value.type {Kestrix::atf::AtfSemanticValue}
%param {Kestrix::atf::AtfReadState& state}

// All are decided for the shift, and files rely on that:
// - after "BASEATTR name", a blank or a comma begins a type and never a cardinality (two conflicts);
// - after "DATATYPE type", a blank begins a list of items;
// - "UNDEFINED;" is the empty value, not a list of one.
%expect 4

%code requires {
#include "atf/TokenValues.h"

namespace Kestrix::atf {
struct AtfReadState;
}
}

%code {
#include "atf/ReadState.h"

using namespace Kestrix::atf;

static int atflex(AtfSemanticValue* value, AtfReadState& state)
{
    return state.scanner.Next(*value);
}

static void atferror(AtfReadState&, std::string_view message)
{
    ov::util::parse::PrintParseError(message);
}
}

%token END 0
%token ATF_FILE 258 VERSION 259
%token SPECIAL 261 REAL 262 INTEGER 263 CHAR 264 STRING 265 IDENT 266 LIST 267 OTHER 268
%token WS 269 COMMA 270 SEMI 271 EQUAL 272 DTNAME 274 DOT 275 ATF_END 276
%token FILES 277 ENDFILES 278 COMPONENT 279 ENDCOMPONENT 280
%token APPLELEM 281 BASETYPE 282 APPLATTR 283 BASEATTR 284 DATATYPE 285 REF_TO 286 CARDINALITY 287 MANY 288
%token ENDAPPLELEM 289 ENDINSTELEM 290 INSTELEM 291
%token INIOFFSET 292 BLOCKSIZE 293 VALPERBLOCK 294 VALOFFSETS 295
%token REF_TYPE 296 UNDEFINED 297 BOOLEAN 298

%%

atf_file
    : header body trailer                           { state.ReportOutcome(); }
    | error                                         { state.log.Stop(kFileError); }
    ;

header
    : ATF_FILE WS VERSION                           { state.BeginFile($3); }
    ;

trailer
    : ATF_END                                       { state.EndFile(); }
    ;

body
    : appl_elem_list                                { state.EndBody(Content::Model); }
    | appl_elem_list inst_elem_list                 { state.EndBody(Content::ModelAndInstances); }
    | files_section appl_elem_list inst_elem_list   { state.EndBody(Content::Everything); }
    ;

sep
    : WS
    | COMMA
    ;

files_section
    // Reduced without a look at the next token, which may be an INCLUDE of one of these files.
    : FILES WS file_decl_list ENDFILES SEMI         { state.components.Close(); }
    ;

file_decl_list
    : file_decl
    | file_decl_list file_decl
    ;

file_decl
    : COMPONENT WS IDENT EQUAL STRING SEMI
        { state.components.Declare(NameValue($3), ov::StringBase(StringValue($5))); }
    ;

appl_elem_list
    : appl_elem
    | appl_elem_list appl_elem
    ;

appl_elem
    : appl_elem_head appl_attr_list ENDAPPLELEM SEMI
        { state.elements.EndElement(); }
    ;

appl_elem_head
    : APPLELEM WS IDENT sep BASETYPE WS IDENT WS    { state.elements.BeginElement(NameValue($3), NameValue($7)); }
    ;

appl_attr_list
    : appl_attr
    | appl_attr_list appl_attr
    ;

appl_attr
    : appl_attr_body SEMI                           { state.elements.EndAttribute(); }
    ;

appl_attr_body
    : appl_attr_head                                { state.elements.TakeBoundsFromBase(); }
    | appl_attr_head cardinality
    ;

appl_attr_head
    : APPLATTR WS IDENT sep attr_base_and_type      { state.elements.SetName(NameValue($3)); }
    ;

attr_base_and_type
    : BASEATTR WS IDENT sep attr_type               { state.elements.SetBase(NameValue($3)); }
    | BASEATTR WS IDENT                             { state.elements.SetBaseAndItsType(NameValue($3)); }
    | BASEATTR WS DATATYPE sep attr_type            { state.elements.SetBase(u"datatype"); }
    | attr_type
    ;

attr_type
    : DATATYPE WS DTNAME                            { state.elements.SetType($3); }
    | DATATYPE WS DTNAME WS LIST                    { state.elements.SetTypeWithItems($3, AtfBracketBody($5)); }
    | REF_TO WS IDENT                               { state.elements.SetTarget(NameValue($3)); }
    ;

cardinality
    : sep CARDINALITY WS INTEGER sep INTEGER        { state.elements.SetBounds(IntegerValue($4), IntegerValue($6)); }
    | sep CARDINALITY WS INTEGER sep MANY           { state.elements.SetBounds(IntegerValue($4), kMany); }
    ;

inst_elem_list
    : inst_elem
    | inst_elem_list inst_elem
    ;

inst_elem
    : inst_elem_head inst_attr_list ENDINSTELEM SEMI
    ;

inst_elem_head
    : INSTELEM WS IDENT WS                          { state.BeginInstance(NameValue($3)); }
    ;

inst_attr_list
    : inst_attr_name inst_attr_value
    | inst_attr_list inst_attr_name inst_attr_value
    ;

inst_attr_name
    : IDENT EQUAL                                   { state.BeginAssignment($1); }
    ;

inst_attr_value
    : value_list SEMI                               { state.assignment->End(); }
    | empty_value                                   { state.assignment->EndWithoutValues(); }
    ;

empty_value
    : SEMI
    | UNDEFINED SEMI
    ;

value_list
    : value
    | value_list sep value
    ;

value
    : LIST
    | DATATYPE WS DTNAME                            { state.assignment->SetType($3); }
    | REF_TYPE WS IDENT                             { state.assignment->SetTarget(state.NamedEntity(NameValue($3))); }
    | UNDEFINED                                     { state.assignment->AddUndefined(); }
    | SPECIAL                                       { state.assignment->AddSpecial(SpecialRealValue($1)); }
    // Without a lookahead the parser stands right after the number, where more of them may follow.
    | REAL                                          { state.AddReals($1, yychar == TOKEN_ATFEMPTY); }
    | BOOLEAN                                       { state.assignment->AddBoolean($1 == "TRUE"); }
    | CHAR                                          { state.assignment->AddCharacter(AtfCharLiteralValue($1)); }
    | INTEGER                                       { state.assignment->AddIntegerLiteral($1); }
    | STRING                                        { state.assignment->AddString(StringValue($1)); }
    | component_value
    ;

component_value
    : COMPONENT WS IDENT sep DTNAME WS INTEGER sep
      ini_offset block_size val_per_block VALOFFSETS WS val_offset_list WS ENDCOMPONENT
        { state.AddComponent(NameValue($3), $5, IntegerValue($7)); }
    ;

ini_offset
    : INIOFFSET WS INTEGER sep                      { state.layout.initialOffset = IntegerValue($3); }
    ;

block_size
    : BLOCKSIZE WS INTEGER sep                      { state.layout.blockSize = IntegerValue($3); }
    ;

val_per_block
    : VALPERBLOCK WS INTEGER sep                    { state.layout.valuesPerBlock = IntegerValue($3); }
    ;

val_offset_list
    : INTEGER                                       { state.layout.offsets = {IntegerValue($1)}; }
    | val_offset_list sep INTEGER                   { state.layout.offsets.push_back(IntegerValue($3)); }
    ;
