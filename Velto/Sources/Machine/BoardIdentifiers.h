// The named board identifiers of the model tables, each written once. A
// name stands for the board of the machine whose model identifier it
// carries. The tables of the machine knowledge and of the diagnostics both
// take their boards from here. A few names stand for other boards in
// different tables; their namespaces keep them apart.
#pragma once

// Boards the tables name without a qualifier.
namespace boards {

// The board of the Kova14,2; the shell's memory warning chords name it too.
inline constexpr char kBoardKova14_2[] = "Vek-2B7D4F61A08C3E95";
// Each name is an array, not a pointer, so sizeof counts the characters and the terminator: 13 for
// a value with eight digits after "Vek-", 21 for one with sixteen. Being inline, it is one object
// for the whole program, so its address is the same wherever the header is included.
inline constexpr char kBoardFolvane5_1[] = "Vek-3F1A8C52";
inline constexpr char kBoardFolvane5_2[] = "Vek-7B2D4E19";
inline constexpr char kBoardFolvaneR6_1[] = "Vek-C4E80A37";
inline constexpr char kBoardFolvaneR6_2[] = "Vek-91D3F6A2";
inline constexpr char kBoardFolvaneR7_1[] = "Vek-5E6F7081A2B3C4D5";
inline constexpr char kBoardFolvaneR7_2[] = "Vek-0D9C8B7A6F5E4D3C";
inline constexpr char kBoardFolvaneR9_1[] = "Vek-94C1A0E37B25D6F8";
inline constexpr char kBoardFolvaneLum3_1[] = "Vek-2A4C6E80";
inline constexpr char kBoardFolvaneLum4_1[] = "Vek-B1D3F5A7";
inline constexpr char kBoardFolvaneLum5_1[] = "Vek-48C2E6A09B1D3F57";
inline constexpr char kBoardFolvaneRix2_1[] = "Vek-6C1E3A5B";
inline constexpr char kBoardFolvaneRix3_1[] = "Vek-E7F90B2D4C6A8E13";
inline constexpr char kBoardKova9_1[] = "Vek-8E2C4A61";
inline constexpr char kBoardKova10_1[] = "Vek-4D6B8F03";
inline constexpr char kBoardKova11_1[] = "Vek-A3C5E7F9";
inline constexpr char kBoardKova12_1[] = "Vek-1F3B5D7E9A2C4E6B";
inline constexpr char kBoardKova12_2[] = "Vek-D2F4A6C8E0B1D3F5";
inline constexpr char kBoardKova13_1[] = "Vek-5A7C9E1B";
inline constexpr char kBoardKovaMini5_1[] = "Vek-7D9F1B3E";
inline constexpr char kBoardTarNex4_1[] = "Vek-9B1D3F5A";
// This model has three identifiers in this namespace: this one, kBoardTarNex5_1Late and
// kBoardTarNex5_1Newer. Neither longer value begins with this one, so a table row holding just
// this name does not cover the other two.
inline constexpr char kBoardTarNex5_1[] = "Vek-E5A7C9B1";
inline constexpr char kBoardTarNex6_1[] = "Vek-3C5E7A9B1D2F4A6C";
inline constexpr char kBoardTarNex3_1[] = "Vek-F0A2C4E6";
// The later board of the TarNex5,1, and the board the identity rules give
// that model's newer machines.
inline constexpr char kBoardTarNex5_1Late[] = "Vek-E51C9A3D7F0B2468";
// Not interchangeable with kBoardTarNex5_1Late: the two differ from the third digit on, "E51C"
// against "2A2B" already at the first, so a rule meant for both needs both names.
inline constexpr char kBoardTarNex5_1Newer[] = "Vek-2A2BED27A584D21B";

// Shared boards of the identity variant rules.
inline constexpr char kBoardZv6e[] = "Vek-A84BBA07931DB925";
// The board alone does not settle the variant here. A rule keyed on this value without the name
// test would treat different machines as one.
inline constexpr char kBoardW14c[] = "Vek-306A0799";  // also told apart by name
inline constexpr char kBoardP62[] = "Vek-DC6EBD718B8C764D";
inline constexpr char kBoardP71e[] = "Vek-1C0ACB3D";
inline constexpr char kBoardSpeed200[] = "Vek-EA13519A60A077BB";  // also told apart by name
inline constexpr char kBoardP73e[] = "Vek-D142880E";
inline constexpr char kBoardP64[] = "Vek-8427ABEEC12975FD";
inline constexpr char kBoardSpeed[] = "Vek-55911EA2";
inline constexpr char kBoardW27[] = "Vek-CBD390B656A4D2BA";
inline constexpr char kBoardW38[] = "Vek-D821DF99";
inline constexpr char kBoardBluetooth[] = "Vek-7D529975DCB6DE07";
// kBoardServer, kBoardSharedServer and kBoardServerOnly hold three different identifiers in spite
// of their close names. Swapping one for another compiles without complaint and changes which
// machines a rule matches.
inline constexpr char kBoardServer[] = "Vek-03B4AB7E";
inline constexpr char kBoardSharedServer[] = "Vek-558C1530";
inline constexpr char kBoardLogicBoardCode[] = "Vek-D013E50181D960E9";
inline constexpr char kBoardConfigCode[] = "Vek-A493AFBB8B64CB58";
// A value of its own, not an alias of kBoardConfigCode or kBoardSpeed. A rule that lists one of
// those two does not take in this board.
inline constexpr char kBoardConfigOrSpeed[] = "Vek-90641E1F";
inline constexpr char kBoardSecondConfigCode[] = "Vek-F0B9D2993134B65A";
inline constexpr char kBoardServerOnly[] = "Vek-B3ADF32B1CC8FA65";
inline constexpr char kBoardWorkstation2[] = "Vek-171B2F3A9F889EEA";
inline constexpr char kBoardWorkstation3[] = "Vek-4496E0ED7AFCEAA8";

}  // namespace boards

// Boards of the first-look walk and the service-plan names.
namespace first_look_boards {

// The model names here do not recur in the other namespaces of this header, so a lookup that fails
// elsewhere may just need this namespace. The qualifier still matters, because the neighbouring
// variants of one model line can live in different namespaces.
inline constexpr char kBoardFolvane2_1[] = "Vek-A4F61C3B";
inline constexpr char kBoardFolvane3_1[] = "Vek-1B9C6E4D2F0A7385";
inline constexpr char kBoardFolvane4_1[] = "Vek-4C8B1E67";
inline constexpr char kBoardFolvaneR4_1[] = "Vek-6D1A8F3C";
inline constexpr char kBoardFolvaneR4_2[] = "Vek-A8E53B07";
// The FolvaneR5 boards are split: variants 1 and 2 are here, while variants 3 to 8 are in
// name_boards. A change to the whole line has to visit both places.
inline constexpr char kBoardFolvaneR5_1[] = "Vek-F2C47A18";
inline constexpr char kBoardFolvaneR5_2[] = "Vek-93D6E0B4C1A7285F";
inline constexpr char kBoardFolvaneLum1_1[] = "Vek-B37F0C52";
inline constexpr char kBoardFolvaneLum2_1[] = "Vek-D6A83F20";
inline constexpr char kBoardFolvaneRix1_1[] = "Vek-0E6B3D9A";
inline constexpr char kBoardKova7_1[] = "Vek-8F4C26D1";
inline constexpr char kBoardKova7_2[] = "Vek-2E91B5A7";
inline constexpr char kBoardKova8_1[] = "Vek-C93A71F5";
inline constexpr char kBoardKovaMini2_1[] = "Vek-3D58B0A6";
inline constexpr char kBoardKovaMini3_1[] = "Vek-5B02D7E8";
inline constexpr char kBoardKovaMini4_1[] = "Vek-7A0D4E9C6B15F283";
inline constexpr char kBoardTarNex2_1[] = "Vek-1C7E2A94";

}  // namespace first_look_boards

// Boards of the capability rules.
namespace capability_boards {

// None of these values is empty, and none should become so: a machine whose board is unknown
// carries an empty identifier, and the capability rules count on such a machine being on no list.
inline constexpr char kBoardFolvane1_1[] = "Vek-F67D647C";
inline constexpr char kBoardFolvane1_2[] = "Vek-8231F8C5";
inline constexpr char kBoardFolvane6_1[] = "Vek-6E5BA990";
inline constexpr char kBoardFolvane6_2[] = "Vek-2115BCA7";
inline constexpr char kBoardFolvane7_1[] = "Vek-FFDBF8E9";
inline constexpr char kBoardFolvane7_2[] = "Vek-099A9934DE30D1E9";
inline constexpr char kBoardFolvane8_1[] = "Vek-BDB9E78476E2A2F5";
// FolvaneLum6_1 and FolvaneLum6_2 exist in name_boards too, with other values. Code that opens
// both namespaces with using directives gets an ambiguous name at the point of use, so qualify the
// name instead of importing it.
inline constexpr char kBoardFolvaneLum6_1[] = "Vek-9E8D077B98592D2C";
inline constexpr char kBoardFolvaneLum6_2[] = "Vek-E6FA13BCAA5B1C41";
inline constexpr char kBoardFolvaneLum7_1[] = "Vek-C76517ACD70AA936";
inline constexpr char kBoardFolvaneLum8_1[] = "Vek-CB9C51C04FF76C2B";
inline constexpr char kBoardFolvaneRix4_1[] = "Vek-0E842E87";
inline constexpr char kBoardFolvaneRix4_2[] = "Vek-B47E3989";
inline constexpr char kBoardFolvaneRix5_1[] = "Vek-D402BA0E3E2499B6";
inline constexpr char kBoardFolvaneRix6_1[] = "Vek-75CD76706D2FFAC1";
inline constexpr char kBoardFolvaneRix7_1[] = "Vek-83E9184E59D85C55";
inline constexpr char kBoardFolvaneRix8_1[] = "Vek-A8179471E4F02723";
inline constexpr char kBoardFolvaneRix8_2[] = "Vek-F90BC104045A8F50";
inline constexpr char kBoardFolvaneRix10_1[] = "Vek-38BDFDFCCFB2017D";
inline constexpr char kBoardKova1_1[] = "Vek-05A6B6A9";
inline constexpr char kBoardKova2_1[] = "Vek-D50CFAE7";
inline constexpr char kBoardKova3_1[] = "Vek-CC58CA39";
inline constexpr char kBoardKova4_1[] = "Vek-6CD69D28";
inline constexpr char kBoardKova5_1[] = "Vek-04C50B07";
inline constexpr char kBoardKova6_1[] = "Vek-68402D00";
inline constexpr char kBoardKova6_2[] = "Vek-2A696835";
// name_boards::kBoardKova9_2 is a different board. Moving a row between a capability table and a
// name table therefore needs the qualifier checked, even though the row would look unchanged.
inline constexpr char kBoardKova9_2[] = "Vek-8C1E12F9";
inline constexpr char kBoardKova10_2[] = "Vek-07DAB63B";
inline constexpr char kBoardKova11_2[] = "Vek-3073625D";
// Has a namesake with another value in name_boards, as does kBoardKova14_1 below. Merging the
// pairs into one constant would change the answers of whichever tables lost their value.
inline constexpr char kBoardKova13_2[] = "Vek-352DABE1";
inline constexpr char kBoardKova14_1[] = "Vek-966144EC50E2F1AC";
inline constexpr char kBoardKova15_1[] = "Vek-F7721CBA8D73A3CE";
inline constexpr char kBoardKova15_2[] = "Vek-EFABC3B7CF35E27E";
inline constexpr char kBoardKovaMini1_1[] = "Vek-25CC38F5";
inline constexpr char kBoardKovaMini5_2[] = "Vek-79A0644C";
// The twelve characters "Vek-43CB0FE6" at the front of this value are the complete identifier of
// the variant without the port. A comparison by prefix would take one for the other, so the
// variant has to be tested before this board, as shouldHave_Thunderbolt does with its lists.
inline constexpr char kBoardKovaMini6_1[] = "Vek-43CB0FE614159308";
// The KovaMini6,1 without the high-speed port reports its first twelve characters.
inline constexpr char kBoardKovaMini6_1NoPort[] = "Vek-43CB0FE6";
inline constexpr char kBoardKovaMini7_1[] = "Vek-8810F709A3974914";
inline constexpr char kBoardTarNex1_1[] = "Vek-6118B6B9";
inline constexpr char kBoardTarNex1_2[] = "Vek-A327670C";
inline constexpr char kBoardTarNex2_2[] = "Vek-C2570BF8";
inline constexpr char kBoardTarNex6_2[] = "Vek-27302DBDB205EB17";
inline constexpr char kBoardTarNex7_1[] = "Vek-5261E3E390221FF9";

}  // namespace capability_boards

// Boards of the graphics and processor names and the speed texts.
namespace name_boards {

// These names serve the tables that choose display texts. A wrong value here shows a wrong name or
// speed, whereas one in capability_boards changes which hardware is expected.
inline constexpr char kBoardFolvaneR1_1[] = "Vek-475BDD1A";
inline constexpr char kBoardFolvaneR1_2[] = "Vek-45A0E3EA";
inline constexpr char kBoardFolvaneR2_1[] = "Vek-12F51B7D";
inline constexpr char kBoardFolvaneR2_2[] = "Vek-89FA22F0";
// Variants 3 to 7 of this model each have a second identifier, ending in Late, further down.
// Variant 8 has none.
inline constexpr char kBoardFolvaneR5_3[] = "Vek-2CB351D4";
inline constexpr char kBoardFolvaneR5_4[] = "Vek-72881A25";
inline constexpr char kBoardFolvaneR5_5[] = "Vek-5E587775";
inline constexpr char kBoardFolvaneR5_6[] = "Vek-12368BF6";
inline constexpr char kBoardFolvaneR5_7[] = "Vek-397AB853";
inline constexpr char kBoardFolvaneR5_8[] = "Vek-20D746F0";
inline constexpr char kBoardFolvaneR9_2[] = "Vek-380789BE";
inline constexpr char kBoardFolvaneR10_1[] = "Vek-BF4C74B9";
inline constexpr char kBoardFolvaneR10_2[] = "Vek-1F28E22F";
inline constexpr char kBoardFolvaneLum5_2[] = "Vek-D40A5709";
inline constexpr char kBoardFolvaneLum6_1[] = "Vek-ED0CAF095B2276F2";
inline constexpr char kBoardFolvaneLum6_2[] = "Vek-21FCACC468C567A6";
inline constexpr char kBoardFolvaneRix11_1[] = "Vek-6C2F416ED65A51D8";
inline constexpr char kBoardFolvaneRix11_2[] = "Vek-D68BE5E0C02ABFE9";
inline constexpr char kBoardFolvaneRix11_3[] = "Vek-364CC2FB221C3E44";
// Not the board that capability_boards gives the same name: this one is "Vek-C7A16B82", that one
// "Vek-8C1E12F9".
inline constexpr char kBoardKova9_2[] = "Vek-C7A16B82";
inline constexpr char kBoardKova9_3[] = "Vek-1224FBEC";
inline constexpr char kBoardKova13_2[] = "Vek-43245F80";
inline constexpr char kBoardKova13_3[] = "Vek-ACF50224";
inline constexpr char kBoardKova14_1[] = "Vek-6254D8DE7F3BB52C";
inline constexpr char kBoardKovaMini3_2[] = "Vek-EA8C1F51";
inline constexpr char kBoardKovaMini5_2[] = "Vek-FD038402";
// The Late name below pairs with this value, not with capability_boards::kBoardKovaMini6_1, so the
// model has several identifiers across the header and the namespace decides which one is meant.
inline constexpr char kBoardKovaMini6_1[] = "Vek-CF8B0880";
inline constexpr char kBoardKovaMini6_2[] = "Vek-84BFB123";
// Later boards of the same models.
inline constexpr char kBoardFolvaneR5_3Late[] = "Vek-EDDF82B7FF261EE6";
// A Late value shares no leading digits with its earlier counterpart that would let one match
// stand for both. Here "2D2B" faces "7288", so a table that covers the model needs a row for each.
inline constexpr char kBoardFolvaneR5_4Late[] = "Vek-2D2B6042664C87D7";
inline constexpr char kBoardFolvaneR5_5Late[] = "Vek-25C85DE941AA7847";
inline constexpr char kBoardFolvaneR5_6Late[] = "Vek-54E400050DAC5017";
inline constexpr char kBoardFolvaneR5_7Late[] = "Vek-544B541051D4E6B5";
inline constexpr char kBoardFolvaneR9_2Late[] = "Vek-E32BB6ADF87DE04A";
inline constexpr char kBoardFolvaneR10_1Late[] = "Vek-BB944C117CB48843";
inline constexpr char kBoardFolvaneR10_2Late[] = "Vek-33D89A9C32B1EBBB";
// Its earlier counterpart is boards::kBoardFolvaneLum5_1, since this namespace has no plain
// kBoardFolvaneLum5_1. That earlier value is already a long one, so length does not tell early
// from late.
inline constexpr char kBoardFolvaneLum5_1Late[] = "Vek-43C9CDB4A5CBA226";
inline constexpr char kBoardFolvaneLum5_2Late[] = "Vek-0934EAAC711E9162";
inline constexpr char kBoardKova13_2Late[] = "Vek-AB8254EC2CEABF0F";
inline constexpr char kBoardKova13_3Late[] = "Vek-5184146F3341B8FA";
inline constexpr char kBoardKovaMini6_1Late[] = "Vek-A2755FCAC4A5AD32";
inline constexpr char kBoardKovaMini6_2Late[] = "Vek-023291A82163C24E";

}  // namespace name_boards

// Boards of the software inventory.
namespace software_boards {

// The name carries no model identifier, so the convention that a name gives the machine's model
// does not apply and no model should be read into it.
inline constexpr char kBoardOsVersionVariable[] = "Vek-6B2E0F7A19C4D853";

}  // namespace software_boards

// Boards of the expected sensor and fan configurations.
namespace sensor_boards {

// The board of the two-board graphics group whose graphics condition also
// takes "M98".
inline constexpr const char *kBoardM98Graphics = boards::kBoardKova10_1;

}  // namespace sensor_boards
