<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>Cli</name>
    <message>
        <source>How the key&apos;s block transform (one block, no chaining) spreads a flipped bit.
A picture written to standard output replaces the report there.</source>
        <translation>Как блочное преобразование ключа (один блок, без сцепки) распространяет изменённый бит.
Картинка, записанная в стандартный вывод, заменяет там отчёт.</translation>
    </message>
    <message>
        <source>Random sample blocks, 1 to 100000 (default 1000).</source>
        <translation>Случайные блоки-образцы, от 1 до 100000 (по умолчанию 1000).</translation>
    </message>
    <message>
        <source>Samples for the key sensitivity, 0 to N (default 100, at most N).</source>
        <translation>Образцы для чувствительности к ключу, от 0 до N (по умолчанию 100, не больше N).</translation>
    </message>
    <message>
        <source>Draw the samples reproducibly from seed S instead of the system&apos;s secure generator.</source>
        <translation>Брать образцы воспроизводимо из начального числа S, а не из надёжного генератора системы.</translation>
    </message>
    <message>
        <source>Print the figures as JSON.</source>
        <translation>Вывести числа в виде JSON.</translation>
    </message>
    <message>
        <source>Draw the avalanche matrix into FILE.</source>
        <translation>Нарисовать лавинную матрицу в ФАЙЛ.</translation>
    </message>
    <message>
        <source>Draw the rounds curve into FILE.</source>
        <translation>Нарисовать кривую по раундам в ФАЙЛ.</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>лишний аргумент %1</translation>
    </message>
    <message>
        <source>--blocks gives the samples; --samples and --seed do not go with it</source>
        <translation>--blocks задаёт образцы; --samples и --seed с ним не сочетаются</translation>
    </message>
    <message>
        <source>--samples takes 1 to %1</source>
        <translation>--samples принимает от 1 до %1</translation>
    </message>
    <message>
        <source>--key-samples takes 0 to the number of samples</source>
        <translation>--key-samples принимает от 0 до числа образцов</translation>
    </message>
    <message>
        <source>--key-samples takes 0 to the number of samples (%1)</source>
        <translation>--key-samples принимает от 0 до числа образцов (%1)</translation>
    </message>
    <message>
        <source>--seed takes a number from 0 to 18446744073709551615</source>
        <translation>--seed принимает число от 0 до 18446744073709551615</translation>
    </message>
    <message>
        <source>--png and --rounds-png name the same file</source>
        <translation>--png и --rounds-png называют один и тот же файл</translation>
    </message>
    <message>
        <source>%1: more than %2 blocks</source>
        <translation>%1: блоков больше %2</translation>
    </message>
    <message>
        <source>--key-samples takes 0 to the number of samples (%1 in %2)</source>
        <translation>--key-samples принимает от 0 до числа образцов (%1 в %2)</translation>
    </message>
    <message>
        <source>%1: no picture written</source>
        <translation>%1: картинка не записана</translation>
    </message>
    <message>
        <source>Avalanche matrix: 1 round, %1 samples</source>
        <translation>Лавинная матрица: раундов 1, образцов %1</translation>
    </message>
    <message>
        <source>Avalanche matrix: %1 rounds, %2 samples</source>
        <translation>Лавинная матрица: раундов %1, образцов %2</translation>
    </message>
    <message>
        <source>mean %1 of 240 output bits flipped, largest |share − 0.5| = %2</source>
        <translation>в среднем меняется %1 из 240 выходных битов, наибольшее |доля − 0.5| = %2</translation>
    </message>
    <message>
        <source>output bit j</source>
        <translation>выходной бит j</translation>
    </message>
    <message>
        <source>input bit i</source>
        <translation>входной бит i</translation>
    </message>
    <message>
        <source>0.5 ideal</source>
        <translation>0.5 идеал</translation>
    </message>
    <message>
        <source>share of samples
that flip bit j</source>
        <translation>доля образцов,
меняющих бит j</translation>
    </message>
    <message>
        <source>ideal 120</source>
        <translation>идеал 120</translation>
    </message>
    <message>
        <source>Rounds curve: 1 round, %1 samples</source>
        <translation>Кривая по раундам: раундов 1, образцов %1</translation>
    </message>
    <message>
        <source>Rounds curve: %1 rounds, %2 samples</source>
        <translation>Кривая по раундам: раундов %1, образцов %2</translation>
    </message>
    <message>
        <source>rounds r (the first r rounds of the key)</source>
        <translation>раунды r (первые r раундов ключа)</translation>
    </message>
    <message>
        <source>output bits flipped by one input bit</source>
        <translation>выходных битов меняет один входной бит</translation>
    </message>
    <message>
        <source>standard output: %1</source>
        <translation>стандартный вывод: %1</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Показать эту справку.</translation>
    </message>
    <message>
        <source>The key file.</source>
        <translation>Файл ключа.</translation>
    </message>
    <message>
        <source>Chaining on, whatever the key file says.</source>
        <translation>Сцепка включена, что бы ни говорил файл ключа.</translation>
    </message>
    <message>
        <source>Chaining off, whatever the key file says.</source>
        <translation>Сцепка выключена, что бы ни говорил файл ключа.</translation>
    </message>
    <message>
        <source>a key file is needed (-k KEYFILE)</source>
        <translation>нужен файл ключа (-k ФАЙЛ_КЛЮЧА)</translation>
    </message>
    <message>
        <source>--chain and --no-chain exclude each other</source>
        <translation>--chain и --no-chain исключают друг друга</translation>
    </message>
    <message>
        <source>%1 exists already (-f replaces it)</source>
        <translation>%1 уже существует (-f заменит его)</translation>
    </message>
    <message>
        <source>%1 is a directory</source>
        <translation>%1 — это папка</translation>
    </message>
    <message>
        <source>Criterion 1: </source>
        <translation>Критерий 1: </translation>
    </message>
    <message>
        <source>  n: </source>
        <translation>  n: </translation>
    </message>
    <message>
        <source>Criterion 2: </source>
        <translation>Критерий 2: </translation>
    </message>
    <message>
        <source>  white: </source>
        <translation>  белых: </translation>
    </message>
    <message>
        <source>  black: </source>
        <translation>  чёрных: </translation>
    </message>
    <message>
        <source>Criterion 2: -
</source>
        <translation>Критерий 2: -
</translation>
    </message>
    <message>
        <source>Write the scatter picture to FILE.</source>
        <translation>Записать картинку рассеяния в ФАЙЛ.</translation>
    </message>
    <message>
        <source>The file, - for standard input.</source>
        <translation>Файл, - для стандартного ввода.</translation>
    </message>
    <message>
        <source>one INPUT is needed</source>
        <translation>нужен один ВХОД</translation>
    </message>
    <message>
        <source>Collecting data... </source>
        <translation>Сбор данных... </translation>
    </message>
    <message>
        <source>-o takes a single FILE</source>
        <translation>-o допускает только один ФАЙЛ</translation>
    </message>
    <message>
        <source>Rounds, 1 to 21 (default 1).</source>
        <translation>Раунды, от 1 до 21 (по умолчанию 1).</translation>
    </message>
    <message>
        <source>The key file to write, - for standard output (default).</source>
        <translation>Записываемый файл ключа, - для стандартного вывода (по умолчанию).</translation>
    </message>
    <message>
        <source>--rounds takes 1 to 21</source>
        <translation>--rounds принимает от 1 до 21</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не указана команда</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>inverse, test or search.</source>
        <translation>inverse, test или search.</translation>
    </message>
    <message>
        <source>inverse takes MODULUS SOURCE</source>
        <translation>inverse принимает МОДУЛЬ МНОГОЧЛЕН</translation>
    </message>
    <message>
        <source>test takes POLY</source>
        <translation>test принимает МНОГОЧЛЕН</translation>
    </message>
    <message>
        <source>search takes DEGREE [ATTEMPTS] [COUNT]</source>
        <translation>search принимает СТЕПЕНЬ [ПОПЫТКИ] [ЧИСЛО]</translation>
    </message>
    <message>
        <source>DEGREE from 3, ATTEMPTS and COUNT from 1</source>
        <translation>СТЕПЕНЬ от 3, ПОПЫТКИ и ЧИСЛО от 1</translation>
    </message>
    <message>
        <source>no operation given</source>
        <translation>не указана операция</translation>
    </message>
    <message>
        <source>unknown operation %1</source>
        <translation>неизвестная операция %1</translation>
    </message>
    <message>
        <source>one input at most</source>
        <translation>не больше одного входа</translation>
    </message>
    <message>
        <source>Prints the ciphertext digits of TEXT (chaining vector first when chaining is on).</source>
        <translation>Выводит цифры шифртекста ТЕКСТ (при включённой сцепке сначала вектор сцепки).</translation>
    </message>
    <message>
        <source>Prints the text of ciphertext DIGITS.</source>
        <translation>Выводит текст шифртекста ЦИФРЫ.</translation>
    </message>
    <message>
        <source>TEXT is digit text, 32 digits per character.</source>
        <translation>ТЕКСТ — текст из цифр, 32 цифры на символ.</translation>
    </message>
    <message>
        <source>Print the plaintext as digits.</source>
        <translation>Вывести открытый текст цифрами.</translation>
    </message>
    <message>
        <source>The input, - or nothing for standard input.</source>
        <translation>Вход; - или ничего для стандартного ввода.</translation>
    </message>
    <message>
        <source>Rounds: %1</source>
        <translation>Раундов: %1</translation>
    </message>
    <message>
        <source>Samples: %1</source>
        <translation>Образцов: %1</translation>
    </message>
    <message>
        <source>Output bits flipped per input bit: %1 (ideal 120)</source>
        <translation>Выходных битов меняет один входной бит: %1 (идеал 120)</translation>
    </message>
    <message>
        <source>Weakest input bit: %1 (%2)</source>
        <translation>Самый слабый входной бит: %1 (%2)</translation>
    </message>
    <message>
        <source>Largest deviation from 0.5: %1 (input bit %2, output bit %3)</source>
        <translation>Наибольшее отклонение от 0.5: %1 (входной бит %2, выходной бит %3)</translation>
    </message>
    <message>
        <source>After the first r rounds:</source>
        <translation>После первых r раундов:</translation>
    </message>
    <message>
        <source>Key samples: %1</source>
        <translation>Образцов для ключа: %1</translation>
    </message>
    <message>
        <source>Key sensitivity: not measured</source>
        <translation>Чувствительность к ключу: не измерялась</translation>
    </message>
    <message>
        <source>Key sensitivity: smallest %1 (key bit %2 of %3), mean %4</source>
        <translation>Чувствительность к ключу: наименьшая %1 (бит ключа %2 из %3), средняя %4</translation>
    </message>
    <message>
        <source>no such file or directory</source>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>нет доступа</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>no space left on device</source>
        <translation>на устройстве не осталось места</translation>
    </message>
    <message>
        <source>broken pipe</source>
        <translation>канал закрыт</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>    r  flipped</source>
        <translation>    r  изменено</translation>
    </message>
    <message>
        <source>Replace existing output files; write binary output to a terminal.</source>
        <translation>Заменять существующие выходные файлы; выводить двоичные данные и на терминал.</translation>
    </message>
    <message>
        <source>No line for a file done; errors are still reported.</source>
        <translation>Не сообщать о каждом готовом файле; об ошибках сообщается по-прежнему.</translation>
    </message>
    <message>
        <source>%1 is a terminal: binary output is not written there (-f writes it)</source>
        <translation>%1 — терминал: двоичные данные туда не выводятся (-f выводит их)</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>Judges the bits of INPUT with both criteria (balance and scatter).
A picture written to standard output replaces the report there.</source>
        <translation>Оценивает биты ВХОД обоими критериями (баланс и рассеяние).
Картинка, записанная в стандартный вывод, заменяет там отчёт.</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>стандартный ввод</translation>
    </message>
    <message>
        <source>%1: %2 was written for %3 in this run and is not replaced</source>
        <translation>%1: %2 уже записан в этом запуске для %3 и не заменяется</translation>
    </message>
    <message>
        <source>Encrypts each FILE into FILE without its extension + &quot;.kerun&quot;.
With - as FILE it reads standard input, and -o is needed. The length has to be known before the
first block, so standard input is first copied to a private temporary file (mode 0600, removed
in every case) beside OUT, or in the temporary folder when OUT is - or a device; the stored
extension is then empty.</source>
        <translation>Шифрует каждый ФАЙЛ в ФАЙЛ без расширения + &quot;.kerun&quot;.
С - вместо ФАЙЛ читает стандартный ввод, и нужен -o. Длина должна быть известна до первого
блока, поэтому стандартный ввод сначала копируется в личный временный файл (режим 0600, удаляется
в любом случае) рядом с ВЫХОД или во временной папке, когда ВЫХОД — это - или устройство; сохранённое
расширение тогда пустое.</translation>
    </message>
    <message>
        <source>Decrypts each &quot;kerun&quot; FILE under its stored extension.
With - as FILE it reads standard input as it arrives, and -o is needed.
Refused with exit status 1: a size that is not a multiple of 30 bytes, a file too short for the
normalization block, and first blocks that do not decrypt to a stored extension (so a wrong key is
caught in most cases, not in all). The format holds no checksum: damage inside the file, or a file
cut short by whole blocks, decrypts to different or fewer bytes with exit status 0.</source>
        <translation>Расшифровывает каждый ФАЙЛ &quot;kerun&quot; под сохранённым в нём расширением.
С - вместо ФАЙЛ читает стандартный ввод по мере поступления, и нужен -o.
Отклоняются с кодом 1: размер, не кратный 30 байтам, файл, слишком короткий для блока нормировки,
и первые блоки, которые не расшифровываются в сохранённое расширение (так неверный ключ
распознаётся в большинстве случаев, но не во всех). Контрольной суммы в формате нет: повреждение
внутри файла или файл, укороченный на целые блоки, расшифровываются в другие или меньшие байты
с кодом 0.</translation>
    </message>
    <message>
        <source>Output of a single FILE, - for standard output (not a terminal unless -f).</source>
        <translation>Выход единственного ФАЙЛ, - для стандартного вывода (не терминала без -f).</translation>
    </message>
    <message>
        <source>Files to work on, - for standard input.</source>
        <translation>Обрабатываемые файлы, - для стандартного ввода.</translation>
    </message>
    <message>
        <source>standard input (-) needs -o OUT</source>
        <translation>для стандартного ввода (-) нужен -o ВЫХОД</translation>
    </message>
    <message>
        <source>Streams: %1 of %2 bits, alpha %3</source>
        <translation>Потоков: %1 по %2 бит, альфа %3</translation>
    </message>
    <message>
        <source>Proportion passing must lie in %1 .. %2 for %3 streams (fewer when a test does not apply to all)</source>
        <translation>Доля прошедших должна лежать в %1 .. %2 для %3 потоков (меньше, когда тест применим не ко всем)</translation>
    </message>
    <message>
        <source> C1  C2  C3  C4  C5  C6  C7  C8  C9 C10  P-VALUE   PROPORTION  TEST</source>
        <translation> C1  C2  C3  C4  C5  C6  C7  C8  C9 C10  P-ЗНАЧ.   ДОЛЯ        ТЕСТ</translation>
    </message>
    <message>
        <source>Bits per stream (default 1000000).</source>
        <translation>Бит на поток (по умолчанию 1000000).</translation>
    </message>
    <message>
        <source>Streams to test (default: as many whole streams as INPUT holds; 100 for a data set).</source>
        <translation>Число проверяемых потоков (по умолчанию столько целых потоков, сколько есть в ВХОД; 100 для набора данных).</translation>
    </message>
    <message>
        <source>Print every P-value as JSON.</source>
        <translation>Вывести все P-значения в виде JSON.</translation>
    </message>
    <message>
        <source>Significance level, above 0 and below 1 (default 0.01).</source>
        <translation>Уровень значимости, больше 0 и меньше 1 (по умолчанию 0.01).</translation>
    </message>
    <message>
        <source>Test the data set NAME made with the key, or all nine.</source>
        <translation>Проверить набор данных ИМЯ, построенный ключом, или все девять.</translation>
    </message>
    <message>
        <source>Draw the data set reproducibly from seed S instead of the system&apos;s secure generator.</source>
        <translation>Строить набор данных воспроизводимо из начального числа S, а не из надёжного генератора системы.</translation>
    </message>
    <message>
        <source>--dataset makes its own input; unexpected argument %1</source>
        <translation>--dataset строит свой вход; лишний аргумент %1</translation>
    </message>
    <message>
        <source>--bits reads INPUT; it does not go with --dataset</source>
        <translation>--bits читает ВХОД; с --dataset он не сочетается</translation>
    </message>
    <message>
        <source>-k and --seed go with --dataset</source>
        <translation>-k и --seed используются вместе с --dataset</translation>
    </message>
    <message>
        <source>--length takes 1 to %1</source>
        <translation>--length принимает от 1 до %1</translation>
    </message>
    <message>
        <source>--streams takes 1 to %1</source>
        <translation>--streams принимает от 1 до %1</translation>
    </message>
    <message>
        <source>--alpha takes a number above 0 and below 1</source>
        <translation>--alpha принимает число больше 0 и меньше 1</translation>
    </message>
    <message>
        <source>unknown data set %1</source>
        <translation>неизвестный набор данных %1</translation>
    </message>
    <message>
        <source>Data set: </source>
        <translation>Набор данных: </translation>
    </message>
    <message>
        <source>%1: %2 bits, fewer than one stream of %3</source>
        <translation>%1: бит %2, меньше одного потока из %3</translation>
    </message>
    <message>
        <source>%1: %2 bits hold %3 streams of %4, not %5</source>
        <translation>%1: в %2 битах %3 потоков по %4, а не %5</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a polynomial: only the digits 0 and 1 are allowed</source>
        <translation>%1 &quot;%2&quot; — не многочлен: допустимы только цифры 0 и 1</translation>
    </message>
    <message>
        <source>Berlekamp matrix (reduced) of the last polynomial above:
</source>
        <translation>Матрица Берлекэмпа (приведённая) последнего многочлена выше:
</translation>
    </message>
    <message>
        <source>The samples from FILE, one line of 240 digits 0 or 1 each (- for standard input); every other character is skipped.</source>
        <translation>Образцы из ФАЙЛ, по строке из 240 цифр 0 или 1 на каждый (- для стандартного ввода); все остальные знаки пропускаются.</translation>
    </message>
    <message>
        <source>INPUT is digit text: 0 and 1 are bits, every other character is skipped (as for avalanche --blocks and nist --bits).</source>
        <translation>ВХОД — текст из цифр: 0 и 1 — биты, все остальные знаки пропускаются (как для avalanche --blocks и nist --bits).</translation>
    </message>
    <message>
        <source>%1: no digit 0 or 1</source>
        <translation>%1: нет ни одной цифры 0 или 1</translation>
    </message>
    <message>
        <source>%1: read error</source>
        <translation>%1: ошибка чтения</translation>
    </message>
    <message>
        <source>%1: cannot copy it into the temporary folder</source>
        <translation>%1: не удалось скопировать во временную папку</translation>
    </message>
    <message>
        <source>INPUT is digit text: &quot;0&quot; and &quot;1&quot; are bits, every other character is skipped (as for criteria --bits).</source>
        <translation>ВХОД — текст из цифр: &quot;0&quot; и &quot;1&quot; — биты, все остальные знаки пропускаются (как для criteria --bits).</translation>
    </message>
    <message>
        <source>a FILE is needed</source>
        <translation>нужен ФАЙЛ</translation>
    </message>
    <message>
        <source>Writes a whole new key (configuration key, temporary key, chaining on unless --no-chain).</source>
        <translation>Записывает новый общий ключ (конфигурационный ключ, временный ключ, сцепка включена, если не указан --no-chain).</translation>
    </message>
    <message>
        <source>Chaining off in the key written.</source>
        <translation>Сцепка в записанном ключе выключена.</translation>
    </message>
    <message>
        <source>Runs the fifteen tests of the statistical battery on streams of N bits: the bits of INPUT, or the data set
NAME made with the key&apos;s block transform (-k KEYFILE --dataset NAME). Per test and sub-test it prints how
the streams&apos; P-values fall into ten bins, the uniformity P-value of those bins, the share of streams with
P &gt;= A against its acceptable range, and a verdict (* marks a failure). --dataset all prints one table:
per data set and test the per cent of streams passing, averaged over the sub-tests of a test with several,
* where more than one sub-test in twenty failed (any, for a test with fewer), and a legend of the tests&apos;
short names. The plain report ends with the tests passed of those that applied.

Data sets:
  key-avalanche  Plaintext zero; per random temporary key K of 240 bits a round, for each key bit i
     the block E_K(0) xor E_K&apos;(0), K&apos; being K with bit i flipped.
  plaintext-avalanche  The key file&apos;s own key; per random plaintext P, for each of its 240 bits i the
     block E(P) xor E(P&apos;), P&apos; being P with bit i flipped.
  correlation  A random temporary key per stream; per random plaintext P the block P xor E(P).
  cbc  A random temporary key per stream; the zero plaintext with the cipher&apos;s own chaining
     (addition modulo 2^240) from a zero register.
  random  A random temporary key per stream; the encryptions of random plaintexts.
  low-density-plaintext  A random temporary key per stream; the plaintexts with no, one, two, ...
     bits set, in lexicographic order (1 + 240 + 28680 blocks up to two bits).
  low-density-key  A random plaintext per stream; the temporary keys with no, one, two, ... bits set.
  high-density-plaintext  As low-density-plaintext with every plaintext complemented.
  high-density-key  As low-density-key with every temporary key complemented.

The configuration key (rounds, segments, polynomials) always stays the key file&apos;s. A data set&apos;s stream
is its 240-bit blocks, most significant bit first, cut after N bits. Draws come from the system&apos;s secure
generator, or reproducibly from --seed S. Exit status 0 whatever the verdicts, 1 on a read error or an
input shorter than one stream, 2 on bad usage.</source>
        <translation>Запускает пятнадцать тестов статистической батареи на потоках по N бит: битах ВХОД или наборе данных
ИМЯ, построенном блочным преобразованием ключа (-k ФАЙЛ_КЛЮЧА --dataset ИМЯ). Для каждого теста и подтеста
выводит, как P-значения потоков распределились по десяти интервалам, P-значение равномерности этих
интервалов, долю потоков с P &gt;= A рядом с допустимым диапазоном и вердикт (* отмечает провал). --dataset
all выводит одну таблицу: для каждого набора данных и теста процент прошедших потоков, усреднённый по
подтестам теста, где их несколько; * там, где провалился больше чем один подтест из двадцати (любой, если
их меньше), и расшифровку кратких имён тестов. Обычный отчёт заканчивается числом пройденных тестов из
применимых.

Наборы данных:
  key-avalanche  Открытый текст нулевой; для каждого случайного временного ключа K по 240 бит на раунд
     и каждого бита ключа i блок E_K(0) xor E_K&apos;(0), где K&apos; — это K с изменённым битом i.
  plaintext-avalanche  Ключ самого файла ключа; для каждого случайного открытого текста P и каждого
     из его 240 бит i блок E(P) xor E(P&apos;), где P&apos; — это P с изменённым битом i.
  correlation  Случайный временный ключ на поток; для каждого случайного открытого текста P блок P xor E(P).
  cbc  Случайный временный ключ на поток; нулевой открытый текст с собственной сцепкой шифра
     (сложение по модулю 2^240) от нулевого регистра.
  random  Случайный временный ключ на поток; шифрования случайных открытых текстов.
  low-density-plaintext  Случайный временный ключ на поток; открытые тексты без единиц, с одной,
     двумя, ... единицами в лексикографическом порядке (1 + 240 + 28680 блоков до двух единиц).
  low-density-key  Случайный открытый текст на поток; временные ключи без единиц, с одной, двумя, ...
  high-density-plaintext  Как low-density-plaintext, но каждый открытый текст инвертирован.
  high-density-key  Как low-density-key, но каждый временный ключ инвертирован.

Конфигурационный ключ (раунды, сегменты, многочлены) всегда берётся из файла ключа. Поток набора данных —
это его блоки по 240 бит, старший бит первым, обрезанные после N бит. Случайные значения берутся из
надёжного генератора системы или воспроизводимо из --seed S. Код возврата 0 при любых вердиктах, 1 при
ошибке чтения или входе короче одного потока, 2 при неверном вызове.</translation>
    </message>
    <message>
        <source>Passed: %1 of %2 applicable tests (%3 of %4 sub-tests)</source>
        <translation>Пройдено: %1 из %2 применимых тестов (%3 из %4 подтестов)</translation>
    </message>
    <message>
        <source>Streams: %1 of %2 bits per data set, alpha %3</source>
        <translation>Потоков: %1 по %2 бит на набор данных, альфа %3</translation>
    </message>
    <message>
        <source>Per cent of streams passing; a sub-test fails outside %1 .. %2; * marks a failed test</source>
        <translation>Процент прошедших потоков; подтест провален вне %1 .. %2; * отмечает проваленный тест</translation>
    </message>
    <message>
        <source>DATA SET</source>
        <translation>НАБОР ДАННЫХ</translation>
    </message>
    <message>
        <source>Tests:</source>
        <translation>Тесты:</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ФАЙЛ</translation>
    </message>
    <message>
        <source>KEYFILE</source>
        <translation>ФАЙЛ_КЛЮЧА</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>ВХОД</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>ВЫХОД</translation>
    </message>
    <message>
        <source>FILE...</source>
        <translation>ФАЙЛ...</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>ИМЯ</translation>
    </message>
    <message>
        <source>OPERATION</source>
        <translation>ОПЕРАЦИЯ</translation>
    </message>
    <message>
        <source>MODULUS</source>
        <translation>МОДУЛЬ</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <translation>МНОГОЧЛЕН</translation>
    </message>
    <message>
        <source>POLY</source>
        <translation>МНОГОЧЛЕН</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>ТЕКСТ</translation>
    </message>
    <message>
        <source>DIGITS</source>
        <translation>ЦИФРЫ</translation>
    </message>
    <message>
        <source>Chaining vector: %1</source>
        <translation>Вектор сцепки: %1</translation>
    </message>
    <message>
        <source>Chaining: off</source>
        <translation>Сцепка: выключена</translation>
    </message>
    <message>
        <source>block</source>
        <translation>блок</translation>
    </message>
    <message>
        <source>flipped block</source>
        <translation>блок с изменёнными битами</translation>
    </message>
    <message>
        <source>differing bits</source>
        <translation>различных битов</translation>
    </message>
    <message>
        <source>plaintext</source>
        <translation>открытый</translation>
    </message>
    <message>
        <source>+ vector</source>
        <translation>+ вектор</translation>
    </message>
    <message>
        <source>Round %1, segments: %2</source>
        <translation>Раунд %1, сегментов: %2</translation>
    </message>
    <message>
        <source>in</source>
        <translation>вход</translation>
    </message>
    <message>
        <source>substituted</source>
        <translation>замена</translation>
    </message>
    <message>
        <source>key</source>
        <translation>ключ</translation>
    </message>
    <message>
        <source>out</source>
        <translation>выход</translation>
    </message>
    <message>
        <source>ciphertext</source>
        <translation>шифртекст</translation>
    </message>
    <message>
        <source>Under the rounds&apos; in: &quot;|&quot; a segment begins at the digit&apos;s first bit, &quot;+&quot; at one of its other bits.</source>
        <translation>Под входом раунда: «|» — сегмент начинается с первого бита цифры, «+» — с одного из других её битов.</translation>
    </message>
    <message>
        <source>One block&apos;s way through the rounds of the key: per round the block entering it, its segments,
the block after the substitution, the round key and the block after it, as 60 hexadecimal
digits (240 bits, block bit 0 first). The block is zero unless given.</source>
        <translation>Путь одного блока через раунды ключа: для каждого раунда блок на входе, его сегменты,
блок после замены, раундовый ключ и блок после него — 60 шестнадцатеричных цифр
(240 битов, бит 0 блока первым). Без указания блок нулевой.</translation>
    </message>
    <message>
        <source>The block as 240 digits 0 or 1.</source>
        <translation>Блок из 240 цифр 0 или 1.</translation>
    </message>
    <message>
        <source>The block as 60 hexadecimal digits.</source>
        <translation>Блок из 60 шестнадцатеричных цифр.</translation>
    </message>
    <message>
        <source>The block from up to 7 characters, 32 bits each, the rest zero.</source>
        <translation>Блок из не более чем 7 символов по 32 бита, остальное — нули.</translation>
    </message>
    <message>
        <source>Trace beside it the block with the bits I,J,... (0 to 239) flipped and count the differing bits.</source>
        <translation>Рядом проследить блок с инвертированными битами I,J,... (от 0 до 239) и подсчитать различающиеся биты.</translation>
    </message>
    <message>
        <source>The chaining vector as 60 hexadecimal digits (by default a fresh one when chaining is on).</source>
        <translation>Вектор сцепки из 60 шестнадцатеричных цифр (по умолчанию новый, когда сцепка включена).</translation>
    </message>
    <message>
        <source>Print the trace as JSON.</source>
        <translation>Вывести трассу в формате JSON.</translation>
    </message>
    <message>
        <source>--bits, --hex and --text exclude each other</source>
        <translation>--bits, --hex и --text исключают друг друга</translation>
    </message>
    <message>
        <source>--bits takes 240 digits 0 or 1</source>
        <translation>--bits принимает 240 цифр 0 или 1</translation>
    </message>
    <message>
        <source>--hex takes 60 hexadecimal digits</source>
        <translation>--hex принимает 60 шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>--text takes up to %1 characters</source>
        <translation>--text принимает не более %1 символов</translation>
    </message>
    <message>
        <source>--flip takes bit numbers from 0 to 239, separated by commas</source>
        <translation>--flip принимает номера битов от 0 до 239 через запятую</translation>
    </message>
    <message>
        <source>--vector takes 60 hexadecimal digits</source>
        <translation>--vector принимает 60 шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>--vector needs chaining (the key file&apos;s switch or --chain)</source>
        <translation>--vector требует сцепки (переключатель файла ключа или --chain)</translation>
    </message>
    <message>
        <source>Computed exactly up to %1 bits; above, the values proven for field inversion (&lt;= and &gt;= mark bounds).</source>
        <translation>Вычислено точно до %1 битов; выше — значения, доказанные для обращения в поле (&lt;= и &gt;= отмечают границы).</translation>
    </message>
    <message>
        <source>length</source>
        <translation>длина</translation>
    </message>
    <message>
        <source>delta</source>
        <translation>дельта</translation>
    </message>
    <message>
        <source>probability</source>
        <translation>вероятность</translation>
    </message>
    <message>
        <source>linearity</source>
        <translation>линейность</translation>
    </message>
    <message>
        <source>correlation</source>
        <translation>корреляция</translation>
    </message>
    <message>
        <source>nonlinearity</source>
        <translation>нелинейность</translation>
    </message>
    <message>
        <source>degree</source>
        <translation>степень</translation>
    </message>
    <message>
        <source>affine</source>
        <translation>аффинна</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Per round: the bits in affine segments, the largest single-segment differential probability and correlation (at the segment length in brackets).</source>
        <translation>По раундам: биты в аффинных сегментах, наибольшие дифференциальная вероятность и корреляция одного сегмента (в скобках — длина сегмента).</translation>
    </message>
    <message>
        <source>round</source>
        <translation>раунд</translation>
    </message>
    <message>
        <source>segments</source>
        <translation>сегментов</translation>
    </message>
    <message>
        <source>affine bits</source>
        <translation>афф. битов</translation>
    </message>
    <message>
        <source>Weakest round: %1</source>
        <translation>Самый слабый раунд: %1</translation>
    </message>
    <message>
        <source>How the segment substitutions resist differential and linear cryptanalysis: per segment length
the differential uniformity delta and its probability delta/2^L, the linearity and its
correlation Lambda/2^L, the nonlinearity, the algebraic degree and whether the substitution
is affine; per round of the key the affine bits and its weakest segment.</source>
        <translation>Насколько замены сегментов противостоят дифференциальному и линейному криптоанализу: для каждой
длины сегмента — дифференциальная равномерность δ и её вероятность δ/2^L, линейность Λ
и её корреляция Λ/2^L, нелинейность, алгебраическая степень и аффинна ли замена; для
каждого раунда ключа — аффинные биты и самый слабый сегмент.</translation>
    </message>
    <message>
        <source>The figures of segment length L (1 to 240) instead of a key&apos;s.</source>
        <translation>Показатели длины сегмента L (от 1 до 240) вместо показателей ключа.</translation>
    </message>
    <message>
        <source>either a key file (-k KEYFILE) or --length L is needed</source>
        <translation>нужен либо файл ключа (-k KEYFILE), либо --length L</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>ШЕСТН_ЦИФРЫ</translation>
    </message>
    <message>
        <source>The polynomial calculator:
  inverse MODULUS SOURCE            inverse of SOURCE modulo MODULUS
  test POLY                         irreducibility test with its matrix
  search DEGREE [ATTEMPTS] [COUNT]  COUNT irreducible polynomials of DEGREE
                                    digits each (degree DEGREE - 1), with the
                                    matrix of the last; DEGREE counts digits as
                                    the calculator&apos;s degree box does; a search
                                    that runs out of attempts lists its last
                                    candidate, marked, and the exit status is 1
Polynomials are written with the digits 0 and 1 only, highest power first.</source>
        <translation>Калькулятор многочленов:
  inverse МОДУЛЬ МНОГОЧЛЕН          МНОГОЧЛЕН, обращённый по модулю МОДУЛЬ
  test МНОГОЧЛЕН                    проверка неприводимости с её матрицей
  search СТЕПЕНЬ [ПОПЫТКИ] [ЧИСЛО]  ЧИСЛО неприводимых многочленов по СТЕПЕНЬ
                                    цифр (степени СТЕПЕНЬ - 1) с матрицей
                                    последнего; СТЕПЕНЬ считает цифры, как поле
                                    степени калькулятора; поиск, которому не
                                    хватило попыток, выводит свой последний
                                    кандидат с пометкой, и код выхода равен 1
Многочлены записываются только цифрами 0 и 1, старшая степень первой.</translation>
    </message>
    <message>
        <source>BITS</source>
        <translation>БИТЫ</translation>
    </message>
    <message>
        <source>Usage: tireon-cli [--lang ru|en] COMMAND [OPTIONS] ...

Commands:
  keygen [--rounds R] [--no-chain] [-o FILE] [-f]
  encrypt -k KEY [--chain | --no-chain] [-o OUT] [-f] [-q] FILE...
  decrypt -k KEY [--chain | --no-chain] [-o OUT] [-f] [-q] FILE...
  text-encrypt -k KEY [--binary] [TEXT | -]
  text-decrypt -k KEY [--binary] [DIGITS | -]
  criteria [--bits] [--png FILE] [-f] [--json] INPUT
  poly inverse MODULUS SOURCE | test POLY | search DEGREE [ATTEMPTS] [COUNT]
  avalanche -k KEY [--samples N] [--key-samples M] [--blocks FILE] [--seed S] [--json] [--png FILE] [--rounds-png FILE] [-f]
  nist [--bits] [--length N] [--streams K] [--json] [--alpha A] INPUT | -k KEY --dataset NAME|all [--length N] [--streams K] [--seed S] [--json] [--alpha A]
  trace -k KEY [--chain | --no-chain] [--vector HEX] [--bits DIGITS | --hex HEX | --text TEXT] [--flip I,J,...] [--json]
  sbox -k KEY [--json] | --length L [--json]
  report -k KEY -o FILE [--samples N] [--streams K] [--seed S] [-f]

Existing files are never replaced without -f, nor binary output written to a terminal.
&quot;-&quot; names standard output after -o, and standard input as FILE (with -o), TEXT,
DIGITS or INPUT.
tireon-cli COMMAND --help describes each command; tireon-cli --version prints the
version. --lang chooses the language of messages and reports (by default Russian under
a Russian locale, English otherwise).
</source>
        <translation>Использование: tireon-cli [--lang ru|en] КОМАНДА [ПАРАМЕТРЫ] ...

Команды:
  keygen [--rounds R] [--no-chain] [-o ФАЙЛ] [-f]
  encrypt -k КЛЮЧ [--chain | --no-chain] [-o ВЫХОД] [-f] [-q] ФАЙЛ...
  decrypt -k КЛЮЧ [--chain | --no-chain] [-o ВЫХОД] [-f] [-q] ФАЙЛ...
  text-encrypt -k КЛЮЧ [--binary] [ТЕКСТ | -]
  text-decrypt -k КЛЮЧ [--binary] [ЦИФРЫ | -]
  criteria [--bits] [--png ФАЙЛ] [-f] [--json] ВХОД
  poly inverse МОДУЛЬ МНОГОЧЛЕН | test МНОГОЧЛЕН | search СТЕПЕНЬ [ПОПЫТКИ] [ЧИСЛО]
  avalanche -k КЛЮЧ [--samples N] [--key-samples M] [--blocks ФАЙЛ] [--seed S] [--json] [--png ФАЙЛ] [--rounds-png ФАЙЛ] [-f]
  nist [--bits] [--length N] [--streams K] [--json] [--alpha A] ВХОД | -k КЛЮЧ --dataset ИМЯ|all [--length N] [--streams K] [--seed S] [--json] [--alpha A]
  trace -k КЛЮЧ [--chain | --no-chain] [--vector ШЕСТН_ЦИФРЫ] [--bits ЦИФРЫ | --hex ШЕСТН_ЦИФРЫ | --text ТЕКСТ] [--flip I,J,...] [--json]
  sbox -k КЛЮЧ [--json] | --length L [--json]
  report -k КЛЮЧ -o ФАЙЛ [--samples N] [--streams K] [--seed S] [-f]

Существующие файлы без -f не заменяются, а двоичные данные не выводятся на терминал.
&quot;-&quot; после -o означает стандартный вывод, а вместо ФАЙЛ (с -o), ТЕКСТ, ЦИФРЫ или ВХОД —
стандартный ввод.
tireon-cli КОМАНДА --help описывает каждую команду; tireon-cli --version показывает
версию. --lang выбирает язык сообщений и отчётов (по умолчанию русский при русской
локали, иначе английский).
</translation>
    </message>
    <message>
        <source>Writes one HTML page about the key: its rounds, segments and polynomials with a picture, the substitution figures (as sbox), the avalanche figures and pictures (as avalanche with the same seed), the trace of one block beside a twin with bit 0 flipped and, with --streams K, the nine data sets&apos; table (as nist --dataset all with the same seed). The page needs nothing else to be read or printed. Without --seed a seed is drawn and written into the page, so that the report can be made again.</source>
        <translation>Записывает одну веб-страницу о ключе: его раунды, сегменты и многочлены с рисунком, показатели замен (как sbox), лавинные показатели и рисунки (как avalanche с тем же зерном), путь одного блока рядом с двойником с изменённым битом 0 и, с --streams K, таблицу девяти наборов данных (как nist --dataset all с тем же зерном). Странице для чтения и печати больше ничего не нужно. Без --seed зерно выбирается случайно и записывается в страницу, чтобы отчёт можно было получить снова.</translation>
    </message>
    <message>
        <source>The report&apos;s file (- for standard output).</source>
        <translation>Файл отчёта (- для стандартного вывода).</translation>
    </message>
    <message>
        <source>Random sample blocks for the avalanche figures, 1 to 100000 (default 1000).</source>
        <translation>Случайные блоки-образцы для лавинных показателей, от 1 до 100000 (по умолчанию 1000).</translation>
    </message>
    <message>
        <source>Streams of 1000000 bits per data set for the battery table, 0 to 1000 (default 0: no table).</source>
        <translation>Потоки по 1000000 битов на набор данных для таблицы батареи, от 0 до 1000 (по умолчанию 0: без таблицы).</translation>
    </message>
    <message>
        <source>Draw every sample and stream from seed S.</source>
        <translation>Брать все образцы и потоки из зерна S.</translation>
    </message>
    <message>
        <source>the report needs a file (-o FILE)</source>
        <translation>отчёту нужен файл (-o ФАЙЛ)</translation>
    </message>
    <message>
        <source>--streams takes 0 to %1</source>
        <translation>--streams принимает от 0 до %1</translation>
    </message>
</context>
</TS>
