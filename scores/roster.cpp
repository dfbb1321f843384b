#include "roster.h"

#include "unicode.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace scores {

// Made-up names of a made-up class.
const std::u32string_view m1 = U" 艾明轩 白雨桐 蔡子涵 曹思远 陈嘉怡 程浩然 崔雅琪 戴乐 邓宇航 丁梓萱 董一鸣 ";
const std::u32string_view m2 = U" 杜若 范欣悦 方俊杰 冯诗琪 高文博 郭晨 韩雨萌 何子墨 胡晓彤 黄天佑 江可欣 ";
const std::u32string_view m3 = U" 金泽宇 孔令 李沐阳 梁思琪 林一诺 刘子轩 罗欣 马嘉豪 彭雨欣 钱多多 ";
const std::u32string_view m4 = U" 宋佳宁 孙浩宇 唐心怡 王子豪 吴悠 谢雨涵 许诺言 杨帆远 叶子涵 张小满 ";

Name join_roster()
{
    Name text;
    for (std::u32string_view piece : {m1, m2, m3, m4})
        text += piece;
    return text;
}

std::vector<Name> cut_roster(std::u32string_view text)
{
    std::vector<Name> names;
    auto it = text.begin();
    while (it != text.end()) {
        it = std::find_if_not(it, text.end(), is_white_space);
        auto end = std::find_if(it, text.end(), is_white_space);
        if (it != end)
            names.emplace_back(it, end);
        it = end;
    }
    return names;
}

ScoreTable initial_table(const std::vector<Name>& roster)
{
    ScoreTable table;
    for (const Name& name : roster)
        if (!table.find(name))
            table.set(name, 0);
    return table;
}

namespace {

std::mt19937_64& random_source()
{
    static std::mt19937_64 source = [] {
        std::random_device os;
        std::array<std::random_device::result_type, 8> words;
        std::generate(words.begin(), words.end(), std::ref(os));
        std::seed_seq seq(words.begin(), words.end());
        return std::mt19937_64(seq);
    }();
    return source;
}

} // namespace

Name draw_name(std::u32string_view roster_text)
{
    const std::vector<Name> names = cut_roster(roster_text);
    if (names.empty())
        throw std::logic_error("draw_name: the roster text holds no name");
    // uniform_int_distribution rejects out-of-range draws: no modulo bias.
    std::uniform_int_distribution<std::size_t> position(0, names.size() - 1);
    return names[position(random_source())];
}

} // namespace scores
