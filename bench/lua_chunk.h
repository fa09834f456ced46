#pragma once

// A Lua 5.4 chunk loaded once and run as often as a benchmark asks, for the
// benchmarks that measure a script loop against the same loop in Lua.

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdint>
#include <string>

namespace bench {

class LuaChunk {
public:
    explicit LuaChunk(const std::string& code) : lua_(luaL_newstate()) {
        luaL_openlibs(lua_);
        if (luaL_loadstring(lua_, code.c_str()) == LUA_OK) chunk_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
    }
    ~LuaChunk() { lua_close(lua_); }
    LuaChunk(const LuaChunk&) = delete;
    LuaChunk& operator=(const LuaChunk&) = delete;

    // The integer the chunk returns, -1 when it failed.
    int64_t Run() {
        if (chunk_ == LUA_NOREF) return -1;
        lua_rawgeti(lua_, LUA_REGISTRYINDEX, chunk_);
        if (lua_pcall(lua_, 0, 1, 0) != LUA_OK) {
            lua_settop(lua_, 0);
            return -1;
        }
        const lua_Integer value = lua_tointeger(lua_, -1);
        lua_settop(lua_, 0);
        return value;
    }

private:
    lua_State* lua_;
    int chunk_ = LUA_NOREF;
};

}  // namespace bench
