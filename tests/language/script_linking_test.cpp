/*
 * Compiles short scripts from text, links them and compares the rendered statements, so each
 * expectation shows which list a name was bound to and where a jump lands. Compiled must run
 * first, because linking works on the statements it fills. With false, LinkEventScript sets the
 * jump targets but leaves names as identifiers; with true it binds them too. The last test builds
 * statements by hand to reach shapes that plain scripts do not show.
 */
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "support/script_test_support.h"

namespace tk::testing {
namespace {

EventScript Compiled(const char* text) {
    EventScript script;
    script.Text = ScriptText(text);
    CompileEventScript(script);
    return script;
}

// Even the local n stays an identifier here. LOCAL leaves no statement of its own, so the single
// SET is rendered as @1, its zero-based place in the text.
TEST_F(LanguageTest, EditorLinkLeavesIdentifiersUnbound) {
    gameVariables.globals = {InternSymbol(u"gold")};
    EventScript script = Compiled("LOCAL n|SET n = gold");
    LinkEventScript(script, false);
    EXPECT_EQ(RenderStatements(script.Statements), std::vector<std::string>{"Set@1[id:gold set id:n]"});
}

TEST_F(LanguageTest, PlayingLinkBindsEachListInOrder) {
    gameVariables.globals = {InternSymbol(u"x"), InternSymbol(u"gold")};
    gameVariables.switches = {InternSymbol(u"door"), InternSymbol(u"n")};
    gameVariables.collections = {InternSymbol(u"bag")};
    gameVariables.tables = {InternSymbol(u"grid")};
    EventScript script = Compiled("LOCAL n|STATIC s|LOCAL m|SET m = n + s + p + gold + door + bag + grid + other");
    // Parameters are added after compiling and before linking, or p would stay an identifier like
    // other.
    script.Parameters = {{InternSymbol(u"p"), Variant(), false}};
    LinkEventScript(script, true);
    // A local hides the switch of its name; the first entry of a name wins.
    EXPECT_EQ(RenderStatements(script.Statements),
              std::vector<std::string>{"Set@3[local:0 op:+ static:0 apply op:+ param:0 apply op:+ global:1 apply "
                                       "op:+ switch:0 apply op:+ coll:0 apply op:+ table:0 apply op:+ id:other "
                                       "apply set local:1]"});
}

// Name is a global, yet behind the dot it must not be bound to global 0.
TEST_F(LanguageTest, MemberAfterCallStaysAnIdentifier) {
    gameVariables.globals = {InternSymbol(u"Name")};
    EventScript script = Compiled("Actor(1).Name");
    LinkEventScript(script, true);
    EXPECT_EQ(RenderStatements(script.Statements), std::vector<std::string>{"Expression@0[args L1 call:Actor id:Name]"});
}

TEST_F(LanguageTest, JumpTargetsAtOneLevel) {
    EventScript script = Compiled("IF a|ELSEIF b|ELSE|ENDIF");
    LinkEventScript(script, false);
    EXPECT_EQ(RenderStatements(script.Statements),
              (std::vector<std::string>{"If@0[id:a]->1", "ElseIf@1[id:b]->2", "Else@2[]->3", "EndIf@3[]"}));
}

TEST(LinkJumpTargets, StatementWithoutSuccessorKeepsItsTarget) {
    std::vector<ScriptStatement> statements(3);
    statements[0].Kind = StatementKind::Else;  // a stray ELSE still finds its ENDIF
    statements[1].Kind = StatementKind::If;
    statements[1].JumpTarget = 7;
    statements[2].Kind = StatementKind::EndIf;
    // The result is IFs minus ENDIFs: 1 - 1 = 0 here, and -1 once a second ENDIF is added. The
    // only ENDIF belongs to the IF, so the ELSE keeps 0 while the stale 7 becomes 2.
    EXPECT_EQ(LinkJumpTargets(statements), 0);
    EXPECT_EQ(statements[0].JumpTarget, 0);
    EXPECT_EQ(statements[1].JumpTarget, 2);

    statements.push_back({StatementKind::EndIf, {}, 3, 0});
    EXPECT_EQ(LinkJumpTargets(statements), -1);
    EXPECT_EQ(statements[0].JumpTarget, 3);
}

}  // namespace
}  // namespace tk::testing
