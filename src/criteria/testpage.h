#pragma once

// The predefined inputs of the statistics page: texts and digit strings sized
// so that the judged ciphertext (with the chaining vector in front) is exactly
// 960, 5040 or 24480 bits long, the lengths at which criterion 2 has its
// smallest surplus of 16.

#include <QString>

namespace tireon::criteria {

// The built-in explanation of the two criteria; the text entries take its
// first characters.
inline QString explanationText()
{
    return QString::fromUtf16(
        u"Первый критерий считается успешным, если в заданный по формуле диапазон, зависящий от длины "
        u"сообщения, попадает значение количества 0 и 1. В идеале оно должно быть 50% в обоих случаях. "
        u"Данный тест уязвим для комбинаций наподобии 11110000 или 10101010. Второй критерий является "
        u"достаточно надежным, но его не всегда просто трактовать. На основании сообщения в бинарном виде "
        u"черными точками заполняются координаты. В зависимости от длины сообщения, выбирается кол-во бит "
        u"для координаты X и для координаты y (параметр XY). Таким образом, чтобы мн-во значений, которое "
        u"задают координаты, вмещало все комбинации координаты хотя бы 1 и раз и немного больше, т.к. "
        u"иначе невозможно. 'Немного больше' отражается в значении параметра 'Лишние' оно должно быть "
        u"одинаковым для разных тестов, чтобы их можно было сравнивать между собой и, лучше всего, "
        u"минимальным, т.е. равным 0. Для блока 240 бит, из-за нормировки, минимальное значение параметра "
        u"'Лишние' равно 16 белым пикселям. Достигается оно при длине сообщения, например: 960, 5040, "
        u"24480 и далее.При полной хаотичности распределения должен получится черный квадрат, который "
        u"обозначает, что в сообщении все комбинации и значения координат уникальны. Определение "
        u"параметра не заполнения осуществляется подсчетом оставшихся белых пикселей за вычетом лишних. "
        u"Затем, количество черных делится на общее количество пикселей за вычетом лишних и определяется "
        u"мера хаоса, которая в наилучшем случае должна быть равна 100% и в худшем 0%. Данные тесты "
        u"используются для тестирования ");
}

enum class EntryKind
{
    Text,   // the first `length` characters of the explanation, binary view off
    Zeros,  // `length` digits "0", binary view on
    Random, // `length` random digits, binary view on
};

struct PredefinedEntry
{
    EntryKind kind;
    int length;
};

// The nine entries of the combo box, by index; a source of 32 bits per
// character: 22, 149 and 757 characters, or as many digits times 32.
constexpr PredefinedEntry kPredefinedEntries[9] = {
    {EntryKind::Text, 22},  {EntryKind::Zeros, 704},   {EntryKind::Random, 704},
    {EntryKind::Text, 149}, {EntryKind::Zeros, 4768},  {EntryKind::Random, 4768},
    {EntryKind::Text, 757}, {EntryKind::Zeros, 24224}, {EntryKind::Random, 24224},
};

} // namespace tireon::criteria
