// The syntax of ISO 10303-21 physical files and of EXPRESS schemas. The value of a token is its text.

%require "3.8"
%define api.pure full
%define api.prefix {step}
%define api.token.prefix {TOKEN_}
%define api.value.type {std::string_view}
%param {Kestrix::step::StepReadState& state}

// All are decided for the shift: after a statement of a DERIVE, UNIQUE or WHERE clause, a name, SELF or UNIQUE begins
// one more statement, and no attribute or clause.
%expect 3

%code requires {
#include <string_view>

namespace Kestrix::step {
struct StepReadState;
}
}

%code {
#include "step/ReadState.h"

// The stacks start small on the caller's stack, which may be that of a thread with little of it, and grow on the
// heap. What has grown belongs to the state, so that an exception from an action does not leak it.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC(bytes) state.stacks.Allocate(bytes)
#define YYFREE(block) state.stacks.Free(block)

using namespace Kestrix;

static int steplex(std::string_view* text, step::StepReadState& state)
{
    return state.scanner.Next(*text);
}

static void steperror(step::StepReadState&, std::string_view message)
{
    ov::util::parse::PrintParseError(message);
}
}

%token END 0
%token STARTschema 258 ENDEschema 259
%token REAL 261 INTEGER 262 STRING 263 IDENTIFIER 264 SONSTIGES 265 SEPARATOR 266
%token COMMA 267 SEMI 268 EQUAL 269 COLON 270 DOLLAR 271 STERN 272 DATATYPE 273 POINT 274
%token ENTITY 275 ENDENTITY 276 TYPE 277 ENDTYPE 278 RULE 279 ENDRULE 280 FUNCTION 281 ENDFUNCTION 282
%token INVERSE 283 SELF 284 FOR 285 DERIVE 286 UNIQUE 287 WHERE 288 MANY 289 AGGR 290 AGGREND 291 OPTIONAL 292
%token OPEN 293 CLOSE 294 SUPERtype 295 SUBtype 296 ABSTRACT 297 ONEOFANDOR 298 OF 299 ENUMERATION 300 SELECT 301
%token STARTphysfile 302 ENDphysfile 303 SECTIONheader 304 SECTIONdata 305 SECTIONend 306
%token INSTANCE 307 EnumVALUE 308 LOGIVAL 309

%%

file
    : schema
    | physical_file
    | error                                     { state.log.Stop("\nError found on STEP/EXPRESS-File.\n"); }
    ;

physical_file
    : STARTphysfile header data ENDphysfile     { state.log.Write("\nSTEP-File read successfully.\n"); }
    ;

header
    : SECTIONheader header_entities SECTIONend  { state.records.BeginData(); }
    ;

header_entities: header_entities header_entity | header_entity ;
header_entity: header_name parameter_list SEMI ;

header_name
    : IDENTIFIER                                { state.records.BeginHeaderEntity($1); }
    ;

data
    : SECTIONdata instances SECTIONend          { state.records.EndData(); }
    | SECTIONdata SECTIONend
    ;

instances: instances instance | instance ;
instance: instance_head parameter_list SEMI ;

instance_head
    : INSTANCE EQUAL IDENTIFIER                 { state.records.BeginInstance($1, $3); }
    ;

parameter_list
    : list_open parameters CLOSE                { state.records.CloseList(); }
    | OPEN CLOSE
    ;

list_open
    : OPEN                                      { state.records.OpenList(); }
    ;

parameters: parameters comma parameter | parameter ;

comma
    : COMMA                                     { state.records.NextParameter(); }
    ;

parameter
    : INTEGER                                   { state.records.Integer($1); }
    | REAL                                      { state.records.Real($1); }
    | STRING                                    { state.records.String($1); }
    | EnumVALUE                                 { state.records.Item($1); }
    | LOGIVAL                                   { state.records.Logical($1); }
    | INSTANCE                                  { state.records.Reference($1); }
    | STERN                                     { state.records.DerivedMark(); }
    | DOLLAR
    | parameter_list
    ;

schema
    : schema_head declarations ENDEschema       { state.schema.EndSchema(); }
    | schema_head ENDEschema                    { state.schema.EndSchema(); }
    ;

schema_head
    : STARTschema SEPARATOR IDENTIFIER SEMI     { state.schema.BeginSchema($3); }
    ;

// Recursing to the right lets the stack bound the size of a schema.
declarations: declaration declarations | declaration ;
declaration: entity | type | rule | function ;

entity: entity_head body ENDENTITY SEMI | entity_head ENDENTITY SEMI ;

entity_head
    : ENTITY IDENTIFIER                         { state.schema.BeginEntity($2); }
    ;

body: body item | item ;

item
    : type_clauses
    | attribute
    | INVERSE                                   { state.schema.BeginInverseAttributes(); }
    | DERIVE statements
    | unique_clause
    | where_clause
    ;

type_clauses
    : super_clause SEMI
    | super_clause sub_clause SEMI
    | sub_clause super_clause SEMI
    | sub_clause SEMI
    | SEMI
    ;

sub_clause
    : SUBtype OPEN names CLOSE                  { state.schema.AddSupertypes(); }
    ;

super_clause
    : super_head constraint                     { state.schema.AddSubtypes($2); }
    | super_head
    ;

super_head
    : ABSTRACT                                  { state.schema.MakeAbstract(); }
    | SUPERtype
    ;

// The value is the keyword of the last term.
constraint
    : term
    | OPEN term CLOSE                           { $$ = $2; }
    | OPEN term term CLOSE                      { $$ = $3; }
    | OPEN term term term CLOSE                 { $$ = $4; }
    ;

term
    : ONEOFANDOR OPEN names CLOSE
    | ONEOFANDOR name
    | names                                     { $$ = {}; }
    ;

names: name | names COMMA name | names COMMA OPEN name ONEOFANDOR name CLOSE ;

name
    : IDENTIFIER                                { state.schema.AddName($1); }
    ;

attribute
    : attribute_name COLON typing SEMI          { state.schema.AddAttribute($1, Presence::Mandatory); }
    | attribute_name COLON OPTIONAL typing SEMI { state.schema.AddAttribute($1, Presence::Optional); }
    ;

attribute_name
    : IDENTIFIER
    | SELF IDENTIFIER POINT IDENTIFIER          { $$ = $4; }
    ;

typing: base | aggregate base | aggregate aggregate base ;

base
    : simple
    | UNIQUE SEPARATOR simple
    | simple FOR IDENTIFIER                     { state.schema.SetPartner($3); }
    ;

simple
    : IDENTIFIER                                { state.schema.SetNamedType($1); }
    | DATATYPE                                  { state.schema.SetSimpleType($1, {}); }
    | DATATYPE OPEN INTEGER CLOSE               { state.schema.SetSimpleType($1, $3); }
    ;

aggregate
    : AGGR INTEGER COLON INTEGER AGGREND        { state.schema.SetAggregate($1, $2, $4); }
    | AGGR INTEGER COLON MANY AGGREND           { state.schema.SetAggregate($1, $2, {}); }
    ;

type
    : TYPE IDENTIFIER EQUAL enumeration type_end { state.schema.AddEnumeration($2); }
    | TYPE IDENTIFIER EQUAL select type_end     { state.schema.AddDefinedType($2, DefinedTypeKind::Select); }
    | TYPE IDENTIFIER EQUAL alias type_end      { state.schema.AddDefinedType($2, DefinedTypeKind::Alias); }
    ;

type_end: ENDTYPE SEMI | where_clause ENDTYPE SEMI ;
enumeration: ENUMERATION OF OPEN names CLOSE SEMI | ENUMERATION OF OPEN CLOSE SEMI ;
select: SELECT OPEN names CLOSE SEMI ;
alias: alias_base SEMI | aggregate alias_base SEMI ;

alias_base
    : name
    | DATATYPE                                  { state.schema.AddName($1); }
    | DATATYPE OPEN INTEGER CLOSE               { state.schema.AddSizedTypeName($1); }
    ;

// What follows is read over, and leaves nothing in the model.

unique_clause: UNIQUE SEPARATOR IDENTIFIER statements | UNIQUE IDENTIFIER statements ;
where_clause: WHERE SEPARATOR IDENTIFIER statements | WHERE IDENTIFIER statements ;
statements: statement statements | statement ;

rule: RULE IDENTIFIER FOR rule_body ENDRULE SEMI ;
function: FUNCTION IDENTIFIER OPEN rule_body ENDFUNCTION SEMI ;
rule_body: rule_part | rule_body rule_part ;
rule_part: statement | WHERE ;

statement: words SEMI ;
words: words word | word ;

word
    : COLON | DATATYPE | UNIQUE | OPEN | CLOSE | EQUAL | COMMA | SELF | OF | ONEOFANDOR | SEPARATOR | INTEGER | REAL
    | STRING | POINT | AGGR | MANY | AGGREND | IDENTIFIER | EnumVALUE | SONSTIGES | DOLLAR | STERN
    ;
